<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="zh_CN">
    <context>
        <name>WidgetTitle_2</name>
        <message>
            <source>桥接</source>
            <translation>Мост</translation>
        </message>
        <message>
            <source>保存</source>
            <translation>Сохранить</translation>
        </message>
        <message>
            <source>调用</source>
            <translation>Загрузить</translation>
        </message>
        <message>
            <source> 选项</source>
            <translation>Опции</translation>
        </message>
        <message>
            <source> Presets</source>
            <translation>Пресеты</translation>
        </message>
        <message>
            <source>路由设置</source>
            <translation>Маршрутизация</translation>
        </message>
        <message>
            <source>低优先级音源</source>
            <translation>Низкий приоритет</translation>
        </message>
        <message>
            <source>高优先级音源</source>
            <translation>Высокий приоритет</translation>
        </message>
        <message>
            <source> 高电平</source>
            <translation> Высокий ур.</translation>
        </message>
        <message>
            <source> 低电平</source>
            <translation> Низкий ур.</translation>
        </message>
        <message>
            <source> 光纤</source>
            <translation> Оптика</translation>
        </message>
        <message>
            <source> USB声卡</source>
            <translation> USB звуковая карта</translation>
        </message>
        <message>
            <source> 蓝牙</source>
            <translation> Блютуз</translation>
        </message>
        <message>
            <source> U盘</source>
            <translation> USB-накопитель</translation>
        </message>
        <message>
            <source>  语言</source>
            <translation>  Язык</translation>
        </message>
        <message>
            <source>  恢复出厂设置</source>
            <translation>  Сброс настроек</translation>
        </message>
        <message>
            <source>  噪声门阈值</source>
            <translation>  Порог шумоподавления</translation>
        </message>
        <message>
            <source>  查看固件版本号</source>
            <translation>  Версия прошивки</translation>
        </message>
        <message>
            <source>  查看软件版本号</source>
            <translation>  Версия ПО</translation>
        </message>
        <message>
            <source>  固件升级</source>
            <translation>  Обновление прошивки</translation>
        </message>
        <message>
            <source>  K歌宝</source>
            <translation>  Караоке</translation>
        </message>
        <message>
            <source>  静噪</source>
            <translation>  Шумоподавление</translation>
        </message>
        <message>
            <source> 调用</source>
            <translation> Загрузить</translation>
        </message>
        <message>
            <source> 保存</source>
            <translation> Сохранить</translation>
        </message>
        <message>
            <source> 导入</source>
            <translation> Импорт</translation>
        </message>
        <message>
            <source> 导出</source>
            <translation> Экспорт</translation>
        </message>
        <message>
            <source>  调用</source>
            <translation>  Загрузить</translation>
        </message>
        <message>
            <source>  保存</source>
            <translation>  Сохранить</translation>
        </message>
        <message>
            <source>  导入</source>
            <translation>  Импорт</translation>
        </message>
        <message>
            <source>  导出</source>
            <translation>  Экспорт</translation>
        </message>
        <message>
            <source>选择</source>
            <translation>Select</translation>
        </message>
        <message>
            <source>导出</source>
            <translation>Экспорт</translation>
        </message>
        <message>
            <source>导入</source>
            <translation>Импорт</translation>
        </message>
    </context>
</TS>
