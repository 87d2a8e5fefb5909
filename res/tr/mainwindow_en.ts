<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>RV279_MainWindow</name>
    <message>
        <source>数据传输中...</source>
        <translation>Transmitting data...</translation>
    </message>
    <message>
        <source>  提示</source>
        <translation>  Tips</translation>
    </message>
    <message>
        <source>连接设备失败!</source>
        <translation>Connection device failed!</translation>
    </message>
    <message>
        <source>连接超时!</source>
        <translation>Connection timeout!</translation>
    </message>
    <message>
        <source>固件版本不匹配!</source>
        <translation>The firmware version does not match!</translation>
    </message>
    <message>
        <source>DSP音效已开启</source>
        <translation>DSP Sound is on</translation>
    </message>
    <message>
        <source>DSP音效已关闭</source>
        <translation>DSP Sound is off</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The mode file could not be saved:
%1</source>
        <translation>The mode file could not be saved:
%1</translation>
    </message>
    <message>
        <source>The mode file did not reach the amplifier whole; the amplifier's settings are read again:
%1</source>
        <translation>The mode file did not reach the amplifier whole; the amplifier's settings are read again:
%1</translation>
    </message>
    <message>
        <source>The mode file did not reach the amplifier whole:
%1</source>
        <translation>The mode file did not reach the amplifier whole:
%1</translation>
    </message>
    <message>
        <source>The file is shown but was not sent: no amplifier is connected.</source>
        <translation>The file is shown but was not sent: no amplifier is connected.</translation>
    </message>
</context>
<context>
    <name>ModeFileCheck</name>
    <message>
        <source>The file %1 cannot be opened.</source>
        <translation>The file %1 cannot be opened.</translation>
    </message>
    <message>
        <source>The file %1 is not a mode file: its size is wrong.</source>
        <translation>The file %1 is not a mode file: its size is wrong.</translation>
    </message>
    <message>
        <source>The file %1 is not a mode file of this program.</source>
        <translation>The file %1 is not a mode file of this program.</translation>
    </message>
    <message>
        <source>The file %1 is damaged: it holds values that are not numbers.</source>
        <translation>The file %1 is damaged: it holds values that are not numbers.</translation>
    </message>
</context>
</TS>
