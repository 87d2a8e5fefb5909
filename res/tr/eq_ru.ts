<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>InfoShowGroup</name>
    <message>
        <source>F: Q: G:</source>
        <translation>F: Q: G:</translation>
    </message>
</context>
</TS>
