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
<context>
    <name>WidgetRouteSetting</name>
    <message>
        <source>重置</source>
        <translation>RST</translation>
    </message>
    <message>
        <source>  提示</source>
        <translation>  Tips</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>输出配置清空或恢复默认</source>
        <translation>Output claer or restore to default</translation>
    </message>
</context>
</TS>
