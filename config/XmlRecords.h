#pragma once
// Records returned by GlobalXMLConfiguration; each lookup hands out a copy.
#include <QMap>
#include <QRect>
#include <QString>
#include <cstdint>

struct DevAttr {
    uint32_t VID = 0;
    uint32_t PID = 0;
    uint32_t HeartBeat = 0;
    uint32_t Channels = 0;
    QString FirmwareVersion;
    QString Name;
};

struct UIWidgetAttr {
    QString name;
    QString className;
    QRect rect;                 // null by default: (0, 0) to (-1, -1)
    QMap<QString, QString> qss; // value name -> value text
};

struct UIConfigureAttr {
    QString APP_Name;
    QString Software_Version;
    float Q31 = 0;
};

struct ResourceAttr {
    QString Name;
    QString Type;
    QString QSSPath;
};
