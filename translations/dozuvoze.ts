<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>DoZuvoze</name>
    <message>
        <source>Invalid Input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file %1. 
An error occured. Slide library file creation failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 file(s) failed to create.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slide library creation started...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing %1 file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
