<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="zh_CN">
<context>
    <name>WidgetCar</name>
    <message>
        <source>毫秒</source>
        <translation>мс</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>см</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>дюйм</translation>
    </message>
    <message>
        <source>延时单位：</source>
        <translation>Единица задержки:</translation>
    </message>
</context>
</TS>
