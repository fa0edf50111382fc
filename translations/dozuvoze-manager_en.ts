<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Manager</name>
    <message numerus="yes">
        <source>Delete %n entry(s)</source>
        <translation>
            <numerusform>Delete %n entry</numerusform>
            <numerusform>Delete %n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %2, %n byte(s)</source>
        <translation>
            <numerusform>%1: %2, %n byte</numerusform>
            <numerusform>%1: %2, %n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Export %n entry(s)</source>
        <translation>
            <numerusform>Export %n entry</numerusform>
            <numerusform>Export %n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Exported %n entry(s).</source>
        <translation>
            <numerusform>Exported %n entry.</numerusform>
            <numerusform>Exported %n entries.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>neither a slide nor a library: only %n byte(s), fewer than a slide header</source>
        <translation>
            <numerusform>neither a slide nor a library: only %n byte, fewer than a slide header</numerusform>
            <numerusform>neither a slide nor a library: only %n bytes, fewer than a slide header</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entry(s) damaged</source>
        <translation>
            <numerusform>%n entry damaged</numerusform>
            <numerusform>%n entries damaged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Add %n entry(s)</source>
        <translation>
            <numerusform>Add %n entry</numerusform>
            <numerusform>Add %n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Export %n entry(s) into</source>
        <translation>
            <numerusform>Export %n entry into</numerusform>
            <numerusform>Export %n entries into</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) exist already and were left as they are: %1</source>
        <translation>
            <numerusform>%n file exists already and was left as it is: %1</numerusform>
            <numerusform>%n files exist already and were left as they are: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) exist already in the folder: %1
Replace them?</source>
        <translation>
            <numerusform>%n file exists already in the folder: %1
Replace it?</numerusform>
            <numerusform>%n files exist already in the folder: %1
Replace them?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Print %n entry(s)</source>
        <translation>
            <numerusform>Print %n entry</numerusform>
            <numerusform>Print %n entries</numerusform>
        </translation>
    </message>
</context>
</TS>
