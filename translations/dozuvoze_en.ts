<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>dozuvoze</name>
    <message numerus="yes">
        <source>end record at byte %1, %n byte(s) after it</source>
        <translation>
            <numerusform>end record at byte %1, %n byte after it</numerusform>
            <numerusform>end record at byte %1, %n bytes after it</numerusform>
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
        <source>slide library, %n slide(s)</source>
        <translation>
            <numerusform>slide library, %n slide</numerusform>
            <numerusform>slide library, %n slides</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>image library, %n entry(ies)</source>
        <translation>
            <numerusform>image library, %n entry</numerusform>
            <numerusform>image library, %n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entry(ies) damaged, marked corrupt</source>
        <translation>
            <numerusform>%n entry damaged, marked corrupt</numerusform>
            <numerusform>%n entries damaged, marked corrupt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>not a slide library or image library: only %n byte(s) long</source>
        <translation>
            <numerusform>not a slide library or image library: only %n byte long</numerusform>
            <numerusform>not a slide library or image library: only %n bytes long</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>a slide of %n byte(s), shorter than the 31-byte slide header</source>
        <translation>
            <numerusform>a slide of %n byte, shorter than the 31-byte slide header</numerusform>
            <numerusform>a slide of %n bytes, shorter than the 31-byte slide header</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>has no entries, but %n byte(s) follow its header</source>
        <translation>
            <numerusform>has no entries, but %n byte follows its header</numerusform>
            <numerusform>has no entries, but %n bytes follow its header</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>not a slide: %n byte(s), shorter than the 31-byte slide header</source>
        <translation>
            <numerusform>not a slide: %n byte, shorter than the 31-byte slide header</numerusform>
            <numerusform>not a slide: %n bytes, shorter than the 31-byte slide header</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>is a file of %n byte(s) that is neither a slide library, an image library nor a slide; create replaces slide libraries only</source>
        <translation>
            <numerusform>is a file of %n byte that is neither a slide library, an image library nor a slide; create replaces slide libraries only</numerusform>
            <numerusform>is a file of %n bytes that is neither a slide library, an image library nor a slide; create replaces slide libraries only</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n slide(s), %2 bytes</source>
        <translation>
            <numerusform>%1: %n slide, %2 bytes</numerusform>
            <numerusform>%1: %n slides, %2 bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>not a whole slide: %n byte(s), shorter than the 34-byte header of an old-format (level 1) slide</source>
        <translation>
            <numerusform>not a whole slide: %n byte, shorter than the 34-byte header of an old-format (level 1) slide</numerusform>
            <numerusform>not a whole slide: %n bytes, shorter than the 34-byte header of an old-format (level 1) slide</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n number(s)</source>
        <translation>
            <numerusform>%n number</numerusform>
            <numerusform>%n numbers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the drawing takes more than %n second(s) to paint</source>
        <translation>
            <numerusform>the drawing takes more than %n second to paint</numerusform>
            <numerusform>the drawing takes more than %n seconds to paint</numerusform>
        </translation>
    </message>
</context>
</TS>
