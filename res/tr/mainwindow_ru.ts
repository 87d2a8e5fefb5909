<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>RV279_MainWindow</name>
    <message>
        <source>数据传输中...</source>
        <translation>Загрузка данных...</translation>
    </message>
    <message>
        <source>  提示</source>
        <translation>Подсказки</translation>
    </message>
    <message>
        <source>连接设备失败!</source>
        <translation>Ошибка при подключении устройства!</translation>
    </message>
    <message>
        <source>连接超时!</source>
        <translation>Время подключения истекло!</translation>
    </message>
    <message>
        <source>固件版本不匹配!</source>
        <translation>Версия прошивки не совпадает!</translation>
    </message>
    <message>
        <source>DSP音效已开启</source>
        <translation>DSP Sound is on</translation>
    </message>
    <message>
        <source>DSP音效已关闭</source>
        <translation>DSP Sound is off</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The mode file could not be saved:
%1</source>
        <translation>Не удалось сохранить файл режима:
%1</translation>
    </message>
    <message>
        <source>The mode file did not reach the amplifier whole; the amplifier's settings are read again:
%1</source>
        <translation>Файл режима дошёл до усилителя не целиком; настройки усилителя считываются заново:
%1</translation>
    </message>
    <message>
        <source>The mode file did not reach the amplifier whole:
%1</source>
        <translation>Файл режима дошёл до усилителя не целиком:
%1</translation>
    </message>
    <message>
        <source>The file is shown but was not sent: no amplifier is connected.</source>
        <translation>Файл показан, но не отправлен: усилитель не подключён.</translation>
    </message>
</context>
<context>
    <name>ModeFileCheck</name>
    <message>
        <source>The file %1 cannot be opened.</source>
        <translation>Файл %1 не удаётся открыть.</translation>
    </message>
    <message>
        <source>The file %1 is not a mode file: its size is wrong.</source>
        <translation>Файл %1 не является файлом режима: неверный размер.</translation>
    </message>
    <message>
        <source>The file %1 is not a mode file of this program.</source>
        <translation>Файл %1 не является файлом режима этой программы.</translation>
    </message>
    <message>
        <source>The file %1 is damaged: it holds values that are not numbers.</source>
        <translation>Файл %1 повреждён: в нём есть значения, не являющиеся числами.</translation>
    </message>
</context>
</TS>
