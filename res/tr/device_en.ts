<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
    <context>
        <name>DialogUpgrade</name>
        <message>
            <source>升级失败!</source>
            <translation>Update failed!</translation>
        </message>
    </context>
</TS>
