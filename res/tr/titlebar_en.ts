<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
    <context>
        <name>WidgetTitle_2</name>
        <message>
            <source>桥接</source>
            <translation>Bridge</translation>
        </message>
        <message>
            <source>保存</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>调用</source>
            <translation>Load</translation>
        </message>
        <message>
            <source> 选项</source>
            <translation> Options</translation>
        </message>
        <message>
            <source> Presets</source>
            <translation> Presets</translation>
        </message>
        <message>
            <source> High Input</source>
            <translation> High Input</translation>
        </message>
        <message>
            <source> Low Input</source>
            <translation> Low Input</translation>
        </message>
        <message>
            <source> Optical</source>
            <translation> Optical</translation>
        </message>
        <message>
            <source> USB</source>
            <translation> USB</translation>
        </message>
        <message>
            <source> Bluetooth</source>
            <translation> Bluetooth</translation>
        </message>
        <message>
            <source>路由设置</source>
            <translation>Route</translation>
        </message>
        <message>
            <source>低优先级音源</source>
            <translation>Low priority</translation>
        </message>
        <message>
            <source>高优先级音源</source>
            <translation>High priority</translation>
        </message>
        <message>
            <source> 高电平</source>
            <translation> High level</translation>
        </message>
        <message>
            <source> 低电平</source>
            <translation> Low level</translation>
        </message>
        <message>
            <source> 光纤</source>
            <translation> Optical</translation>
        </message>
        <message>
            <source> USB声卡</source>
            <translation> USB sound card</translation>
        </message>
        <message>
            <source> 蓝牙</source>
            <translation> Bluetooth</translation>
        </message>
        <message>
            <source> U盘</source>
            <translation> USB disk</translation>
        </message>
        <message>
            <source>  语言</source>
            <translation>  Language</translation>
        </message>
        <message>
            <source>  恢复出厂设置</source>
            <translation>  Factory Reset</translation>
        </message>
        <message>
            <source>  Bluetooth PIN</source>
            <translation>  Bluetooth PIN</translation>
        </message>
        <message>
            <source>  Sensitivity</source>
            <translation>  Sensitivity</translation>
        </message>
        <message>
            <source>  Power on delay</source>
            <translation>  Power on delay</translation>
        </message>
        <message>
            <source>  噪声门阈值</source>
            <translation>  Noise gate threshold</translation>
        </message>
        <message>
            <source>  查看固件版本号</source>
            <translation>  Firmware Version</translation>
        </message>
        <message>
            <source>  查看软件版本号</source>
            <translation>  Software Version</translation>
        </message>
        <message>
            <source>  固件升级</source>
            <translation>  Firmware Upgrade</translation>
        </message>
        <message>
            <source>  K歌宝</source>
            <translation>  K Song Box</translation>
        </message>
        <message>
            <source>  静噪</source>
            <translation>  Noise</translation>
        </message>
        <message>
            <source>  Noise</source>
            <translation>  Noise</translation>
        </message>
        <message>
            <source> 调用</source>
            <translation> Load</translation>
        </message>
        <message>
            <source> 保存</source>
            <translation> Save</translation>
        </message>
        <message>
            <source> 导入</source>
            <translation> Import</translation>
        </message>
        <message>
            <source> 导出</source>
            <translation> Export</translation>
        </message>
        <message>
            <source>  调用</source>
            <translation>  Load</translation>
        </message>
        <message>
            <source>  保存</source>
            <translation>  Save</translation>
        </message>
        <message>
            <source>  导入</source>
            <translation>  Import</translation>
        </message>
        <message>
            <source>  导出</source>
            <translation>  Export</translation>
        </message>
        <message>
            <source> Save</source>
            <translation> Save</translation>
        </message>
        <message>
            <source> Load</source>
            <translation> Load</translation>
        </message>
        <message>
            <source>选择</source>
            <translation>Select</translation>
        </message>
        <message>
            <source>保存为内置音效：</source>
            <translation>Save as built-in sound effects:</translation>
        </message>
        <message>
            <source>调用内置音效：</source>
            <translation>Load built-in sound:</translation>
        </message>
        <message>
            <source>保存为电脑文件：</source>
            <translation>Save as a computer file:</translation>
        </message>
        <message>
            <source>调用电脑文件：</source>
            <translation>Load the computer file:</translation>
        </message>
        <message>
            <source>导出</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>导入</source>
            <translation>Import</translation>
        </message>
    </context>
</TS>
