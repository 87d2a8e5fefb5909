<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="zh_CN">
    <context>
        <name>PushButtonSwitchText</name>
        <message>
            <source>正相</source>
            <translation>0°</translation>
        </message>
        <message>
            <source>反相</source>
            <translation>180°</translation>
        </message>
        <message>
            <source>参数
均衡</source>
            <translation>PEQ</translation>
        </message>
        <message>
            <source>图示
均衡</source>
            <translation>GEQ</translation>
        </message>
        <message>
            <source>全频模式</source>
            <translation>Full Range</translation>
        </message>
        <message>
            <source>三分频模式</source>
            <translation>Crossover</translation>
        </message>
        <message>
            <source>参数延时</source>
            <translation>Delay Param</translation>
        </message>
        <message>
            <source>图示延时</source>
            <translation>Delay Pic</translation>
        </message>
        <message>
            <source>切换模式</source>
            <translation>Switch Mode</translation>
        </message>
        <message>
            <source>混音模式</source>
            <translation>Mixing Mode</translation>
        </message>
    </context>
    <context>
        <name>PushButtonConnect</name>
        <message>
            <source>已连接</source>
            <translation>Подключить</translation>
        </message>
        <message>
            <source>连接中</source>
            <translation>Подключение</translation>
        </message>
        <message>
            <source>未连接</source>
            <translation>Отключить</translation>
        </message>
    </context>
</TS>
