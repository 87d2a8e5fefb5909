<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
    <context>
        <name>DialogBluetoothPin</name>
        <message>
            <source>确认</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>DialogFactoryReset</name>
        <message>
            <source>确认</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>警告!</source>
            <translation>Warning!</translation>
        </message>
        <message>
            <source>该操作会恢复到出厂时的状态</source>
            <translation>This operation will restore factory settings</translation>
        </message>
    </context>
    <context>
        <name>DialogNoiseThreshold</name>
        <message>
            <source>获取</source>
            <translation>Get</translation>
        </message>
        <message>
            <source>设置</source>
            <translation>Set</translation>
        </message>
        <message>
            <source> Keep the volume to minimum</source>
            <translation> Keep the volume to minimum</translation>
        </message>
        <message>
            <source>OFF</source>
            <translation>OFF</translation>
        </message>
        <message>
            <source>ON</source>
            <translation>ON</translation>
        </message>
    </context>
    <context>
        <name>DialogSourceGain</name>
        <message>
            <source>  高电平信号增益</source>
            <translation>  High level signal gain</translation>
        </message>
        <message>
            <source>  蓝牙信号增益</source>
            <translation>  Bluetooth signal gain</translation>
        </message>
        <message>
            <source>  USB声卡增益</source>
            <translation>  USB Audio Gain</translation>
        </message>
    </context>
    <context>
        <name>DialogNoise</name>
        <message>
            <source> 噪声门阈值</source>
            <translation> Noise gate threshold</translation>
        </message>
        <message>
            <source>静噪功能：</source>
            <translation>Noise Gate:</translation>
        </message>
        <message>
            <source>  关</source>
            <translation>  OFF</translation>
        </message>
        <message>
            <source>开  </source>
            <translation>ON  </translation>
        </message>
        <message>
            <source>请将主机音量调到最小</source>
            <translation>Keep the volume to minimum</translation>
        </message>
    </context>
    <context>
        <name>DialogBridge</name>
        <message>
            <source>使用桥接功能将清除已有 "联调设置"</source>
            <translation>Use the Bridge function will clear the existing "Link"</translation>
        </message>
        <message>
            <source>CH1与CH2桥接</source>
            <translation>CH1 Bridges with CH2</translation>
        </message>
        <message>
            <source>CH3与CH4桥接</source>
            <translation>CH3 Bridges with CH4</translation>
        </message>
        <message>
            <source>CH5与CH6桥接</source>
            <translation>CH5 Bridges with CH6</translation>
        </message>
        <message>
            <source>CH7与CH8桥接</source>
            <translation>CH7 Bridges with CH8</translation>
        </message>
    </context>
    <context>
        <name>DialogMode</name>
        <message>
            <source>选择</source>
            <translation>Select</translation>
        </message>
        <message>
            <source>保存</source>
            <translation>Save</translation>
        </message>
    </context>
    <context>
        <name>DialogKGB</name>
        <message>
            <source>   K歌宝</source>
            <translation>   K Song Box</translation>
        </message>
        <message>
            <source>回声:</source>
            <translation>Echo:</translation>
        </message>
        <message>
            <source>混响:</source>
            <translation>Reverb:</translation>
        </message>
        <message>
            <source>直达声:</source>
            <translation>Direct:</translation>
        </message>
        <message>
            <source>固件版本号:</source>
            <translation>FirmVersion:</translation>
        </message>
        <message>
            <source>回声音量</source>
            <translation>Volume</translation>
        </message>
        <message>
            <source>回声延时</source>
            <translation>Delay</translation>
        </message>
        <message>
            <source>重复比率</source>
            <translation>Attenuation</translation>
        </message>
        <message>
            <source>混响音量</source>
            <translation>Volume</translation>
        </message>
        <message>
            <source>干度比例</source>
            <translation>DryScale</translation>
        </message>
        <message>
            <source>湿度比例</source>
            <translation>WetScale</translation>
        </message>
        <message>
            <source>混响时间</source>
            <translation>ReverbTime</translation>
        </message>
        <message>
            <source>混响明亮度</source>
            <translation>HFDamping</translation>
        </message>
        <message>
            <source>低音混响度</source>
            <translation>BassGain</translation>
        </message>
        <message>
            <source>直达声音量</source>
            <translation>Volume</translation>
        </message>
    </context>
    <context>
        <name>WidgetConnect</name>
        <message>
            <source>整车调联：</source>
            <translation>FL-FR-RL-RR:</translation>
        </message>
        <message>
            <source> 关</source>
            <translation> OFF</translation>
        </message>
        <message>
            <source> 以前左为基准</source>
            <translation> FL Benchmark</translation>
        </message>
        <message>
            <source> 以前右为基准</source>
            <translation> FR Benchmark</translation>
        </message>
        <message>
            <source> 以后左为基准</source>
            <translation> RL Benchmark</translation>
        </message>
        <message>
            <source> 以后右为基准</source>
            <translation> RR Benchmark</translation>
        </message>
        <message>
            <source>未连接</source>
            <translation>Disconnect</translation>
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
