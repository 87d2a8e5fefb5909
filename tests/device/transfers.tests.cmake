# Mode files, archives, firmware transfers and the boot-loader update.
set(FILES_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})

# Generator of the built-in default mode file; its committed output must match.
add_executable(mkdefaultmode ${CMAKE_SOURCE_DIR}/res/tools/mkdefaultmode.cpp)
target_link_libraries(mkdefaultmode PRIVATE dsp_device)
add_test(NAME default_mode_file_up_to_date
  COMMAND ${CMAKE_COMMAND}
    -DGENERATOR=$<TARGET_FILE:mkdefaultmode>
    -DOUT=${CMAKE_CURRENT_BINARY_DIR}/Default_HLPF_data.generated.dat
    -DCOMMITTED=${CMAKE_SOURCE_DIR}/res/tr/Default_HLPF_data.dat
    -P ${FILES_TEST_DIR}/compare_default_mode.cmake)

dsp_add_test(test_mode_file SOURCES ${FILES_TEST_DIR}/test_mode_file.cpp LIBS dsp_device dsp_res)
dsp_add_test(test_firmware_package SOURCES ${FILES_TEST_DIR}/test_firmware_package.cpp LIBS dsp_device)
dsp_add_test(test_mode_transfer SOURCES ${FILES_TEST_DIR}/test_mode_transfer.cpp LIBS dsp_device dsp_res)
dsp_add_test(test_archive_transfer SOURCES ${FILES_TEST_DIR}/test_archive_transfer.cpp LIBS dsp_device)
dsp_add_test(test_firmware_transfer SOURCES ${FILES_TEST_DIR}/test_firmware_transfer.cpp LIBS dsp_device)
dsp_add_test(test_boot_loader SOURCES ${FILES_TEST_DIR}/test_boot_loader.cpp LIBS dsp_device dsp_testsupport)
dsp_add_test(test_transfers_link
  SOURCES ${FILES_TEST_DIR}/test_transfers_link.cpp
  LIBS dsp_devicelinkfixture dsp_res SHARDS 3)
dsp_add_test(test_mode_file_loads
  SOURCES ${FILES_TEST_DIR}/test_mode_file_loads.cpp
  LIBS dsp_devicelinkfixture dsp_res SHARDS 2)
dsp_add_test(test_transfers_cut
  SOURCES ${FILES_TEST_DIR}/test_transfers_cut.cpp
  LIBS dsp_devicelinkfixture SHARDS 3)
dsp_add_test(test_transfer_replies
  SOURCES ${FILES_TEST_DIR}/test_transfer_replies.cpp
  LIBS dsp_devicelinkfixture dsp_res SHARDS 2)
dsp_add_test(test_firmware_link
  SOURCES ${FILES_TEST_DIR}/test_firmware_link.cpp
  LIBS dsp_devicelinkfixture SHARDS 8)
dsp_add_test(test_firmware_late_asks
  SOURCES ${FILES_TEST_DIR}/test_firmware_late_asks.cpp
  LIBS dsp_devicelinkfixture SHARDS 6)
