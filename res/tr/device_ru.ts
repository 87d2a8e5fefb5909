<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="zh_CN">
    <context>
        <name>DialogUpgrade</name>
        <message>
            <source>文件选择</source>
            <translation>Choose</translation>
        </message>
        <message>
            <source>  固件升级</source>
            <translation>  Firmware Upgrade</translation>
        </message>
        <message>
            <source>  提示</source>
            <translation>  Tips</translation>
        </message>
        <message>
            <source>升级成功!</source>
            <translation>Update successfully!</translation>
        </message>
        <message>
            <source>升级失败!</source>
            <translation>Update failed!</translation>
        </message>
    </context>
</TS>
