<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>WidgetBottom_2</name>
    <message>
        <source> Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source> LR Link</source>
        <translation>ЛП группа</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Весь</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Текущий</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>  Tips</source>
        <translation>Подсказки</translation>
    </message>
    <message>
        <source>Reset all or current EQ</source>
        <translation>Сброс эквалайзера</translation>
    </message>
    <message>
        <source> EqPass</source>
        <translation>EqPass</translation>
    </message>
    <message>
        <source> PEQ</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source> GEQ</source>
        <translation>GEQ</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Частота</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>CH Gain</source>
        <translation>Уровень</translation>
    </message>
</context>
<context>
    <name>WidgetChannel</name>
    <message>
        <source>前声场联调：</source>
        <translation>Front Link:</translation>
    </message>
    <message>
        <source>后声场联调：</source>
        <translation>Rear Link:</translation>
    </message>
    <message>
        <source>中低音联调：</source>
        <translation>Bass Link:</translation>
    </message>
    <message>
        <source> 关</source>
        <translation> OFF</translation>
    </message>
    <message>
        <source> 以CH1为基准</source>
        <translation> Base on CH1</translation>
    </message>
    <message>
        <source> 以CH2为基准</source>
        <translation> Base on CH2</translation>
    </message>
    <message>
        <source> 以CH3为基准</source>
        <translation> Base on CH3</translation>
    </message>
    <message>
        <source> 以CH4为基准</source>
        <translation> Base on CH4</translation>
    </message>
    <message>
        <source> 以CH5为基准</source>
        <translation> Base on CH5</translation>
    </message>
    <message>
        <source> 以CH6为基准</source>
        <translation> Base on CH6</translation>
    </message>
    <message>
        <source> 空</source>
        <translation> Empty</translation>
    </message>
    <message>
        <source> 前左</source>
        <translation> FL</translation>
    </message>
    <message>
        <source> 前右</source>
        <translation> FR</translation>
    </message>
    <message>
        <source> 后左</source>
        <translation> RL</translation>
    </message>
    <message>
        <source> 后右</source>
        <translation> RR</translation>
    </message>
    <message>
        <source> 前左+前右</source>
        <translation> FL+FR</translation>
    </message>
    <message>
        <source> 前左+后左</source>
        <translation> FL+RL</translation>
    </message>
    <message>
        <source> 前右+后右</source>
        <translation> FR+RR</translation>
    </message>
</context>
<context>
    <name>WidgetChannelItem_2</name>
    <message>
        <source> 高频</source>
        <translation> HF</translation>
    </message>
    <message>
        <source> 中频</source>
        <translation> MF</translation>
    </message>
    <message>
        <source> 低频</source>
        <translation> LF</translation>
    </message>
    <message>
        <source> 中高频</source>
        <translation> MHF</translation>
    </message>
    <message>
        <source> 中低频</source>
        <translation> MLF</translation>
    </message>
    <message>
        <source> 全频</source>
        <translation> FF</translation>
    </message>
</context>
<context>
    <name>WidgetChannel_2</name>
    <message>
        <source> 高频</source>
        <translation> HF</translation>
    </message>
    <message>
        <source> 中频</source>
        <translation> MF</translation>
    </message>
    <message>
        <source> 低频</source>
        <translation> LF</translation>
    </message>
    <message>
        <source> 中高频</source>
        <translation> MHF</translation>
    </message>
    <message>
        <source> 中低频</source>
        <translation> MLF</translation>
    </message>
    <message>
        <source> 全频</source>
        <translation> FF</translation>
    </message>
</context>
<context>
    <name>WidgetMainValume_2</name>
    <message>
        <source>总音量</source>
        <translation>Мастер</translation>
    </message>
    <message>
        <source>输出联调&gt;&gt;</source>
        <translation>Link&gt;&gt;</translation>
    </message>
</context>
<context>
    <name>WidgetSoundSource</name>
    <message>
        <source>低音</source>
        <translation>Bass</translation>
    </message>
    <message>
        <source>中音</source>
        <translation>Mid-Range</translation>
    </message>
    <message>
        <source>高音</source>
        <translation>Treble</translation>
    </message>
</context>
</TS>
