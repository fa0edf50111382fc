<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DoZuvoze</name>
    <message>
        <source>Invalid Input</source>
        <translation>Ungültige Eingabe</translation>
    </message>
    <message>
        <source>Cannot open file %1. 
An error occured. Slide library file creation failed.</source>
        <translation>Die Datei %1 kann nicht geöffnet werden. 
Ein Fehler ist aufgetreten. Die Diabibliothek wurde nicht erstellt.</translation>
    </message>
    <message>
        <source>%1 file(s) failed to create.</source>
        <translation>Datei(en) %1 konnte(n) nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Slide library creation started...</source>
        <translation>Erstellung der Diabibliothek gestartet...</translation>
    </message>
    <message>
        <source>Creating header</source>
        <translation>Kopfdaten werden erstellt</translation>
    </message>
    <message>
        <source>Processing %1 file</source>
        <translation>Datei %1 wird verarbeitet</translation>
    </message>
</context>
</TS>
