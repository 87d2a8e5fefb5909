# Empties ROOT and makes each test's home folders listed in LIST.
file(REMOVE_RECURSE ${ROOT})
file(READ ${LIST} homes)
foreach(home IN LISTS homes)
  foreach(sub config data cache tmp)
    file(MAKE_DIRECTORY ${home}/${sub})
  endforeach()
endforeach()
