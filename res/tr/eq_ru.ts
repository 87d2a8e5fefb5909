<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>InfoShowGroup</name>
    <message>
        <source>F: Q: G:</source>
        <translation>F: Q: G:</translation>
    </message>
    <message>
        <source>F:%1Hz. G:%3dB. Q:%2</source>
        <translation>F:%1Гц. G:%3дБ. Q:%2</translation>
    </message>
</context>
<context>
    <name>WidgetOnPainting</name>
    <message>
        <source>EqPass</source>
        <translation>Байпас EQ</translation>
    </message>
</context>
</TS>
