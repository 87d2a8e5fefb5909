#include "mainwindow/TitleDialogs.h"

#include "mainwindow/WidgetTitle_2.h"

#include <QDebug>

void TitleDialogs::preset(WidgetTitle_2*, bool store)
{
    qDebug() << (store ? "保存" : "调用");
}

void TitleDialogs::factoryReset(WidgetTitle_2*)
{
    qDebug() << "on_action_2";
}

void TitleDialogs::firmwareVersion(WidgetTitle_2*)
{
    qDebug() << "on_action_3";
}

void TitleDialogs::softwareVersion(WidgetTitle_2*)
{
    qDebug() << "on_action_4";
}

void TitleDialogs::noiseThreshold(WidgetTitle_2*)
{
    qDebug() << "on_action_11";
}

void TitleDialogs::noiseGate(WidgetTitle_2*)
{
    qDebug() << "on_action_12";
}

void TitleDialogs::karaoke(WidgetTitle_2*)
{
    qDebug() << "on_action_KGB";
}

void TitleDialogs::sensitivity(WidgetTitle_2*)
{
    qDebug() << "on_SenSivity";
}

void TitleDialogs::bluetoothPin(WidgetTitle_2*)
{
    qDebug() << "on_BluePin--------";
}

void TitleDialogs::powerOnDelay(WidgetTitle_2*)
{
    qDebug() << "on_PowerOnDelay";
}

void TitleDialogs::bridge(WidgetTitle_2*)
{
    qDebug() << "on_pushbuttonBridgeClick";
}
