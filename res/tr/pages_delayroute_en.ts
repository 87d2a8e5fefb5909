<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>WidgetCar</name>
    <message>
        <source>毫秒</source>
        <translation>MS</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>CM</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>IN</translation>
    </message>
    <message>
        <source>延时单位：</source>
        <translation>Delay unit:</translation>
    </message>
</context>
</TS>
