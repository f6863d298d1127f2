<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Zorvane</name>
    <message numerus="yes">
        <source>%Ln supported values</source>
        <translation>
            <numerusform>%Ln supported value</numerusform>
            <numerusform>%Ln supported values</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zor::BackupSection</name>
    <message numerus="yes">
        <source>%n of them apply on connect: they change a device&apos;s settings and button assignments as soon as it connects.</source>
        <translation>
            <numerusform>%n of them applies on connect: it changes a device&apos;s settings and button assignments as soon as it connects.</numerusform>
            <numerusform>%n of them apply on connect: they change a device&apos;s settings and button assignments as soon as it connects.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zor::DeviceSettings</name>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
</context>
</TS>
