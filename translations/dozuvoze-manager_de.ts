<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Manager</name>
    <message>
        <source>damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>metafile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>drawing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problems of the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnail size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slide information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opened read-only: the file may not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be shown: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library holds no entries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an entry to view it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry %1 is damaged: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bitmap %1 cannot be shown: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Bitmap, %2 x %3 pixels&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metafiles are not drawn.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An entry of an unknown type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slide %1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No entry is selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last entry of a library cannot be deleted here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Delete %n entry(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>its content could not be kept for undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program is changing the library; try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a backup of an interrupted change stands beside the library; check and remove it first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an entry named %1 is there already (letter case ignored)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no entry is named %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library was replaced during the change; its old content is kept in the backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name cannot be stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library does not open for writing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library cannot be locked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library was replaced meanwhile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file to add does not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file to add is the library itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library would reach 4 GiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library&apos;s header is not one the writers change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file to add cannot be read whole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the new library could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2); nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changing entries is not available for slide libraries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A slide file has no entries to change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is not a library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide&apos;s drawing area is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide&apos;s data end inside a vector</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a bitmap cannot be written as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide cannot be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write %1 as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the printer cannot be started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the printer refused a new page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no slide is selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bitmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown type %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1: %2, %n byte(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>damaged: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse, view and change slides, slide libraries and image libraries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slide files and libraries to open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slides and libraries (*.sld *.SLD *.slb *.SLB *.lib *.LIB *.ilb *.ILB);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DoZuvoze Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opened files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slide coordinates under the cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export Selection…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print to PDF…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Files…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;name…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renaming entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;place…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replacing entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fit to Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Host View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw as the host application draws: its fitting and colour 0 as black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Background Colour…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No library is open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not available for slide libraries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not available in this version of the library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (read-only) – DoZuvoze Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 – DoZuvoze Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not available for slide libraries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not available in this version of the library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Export %n entry(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>PNG (*.png);;SVG (*.svg);;PDF (*.pdf);;DXF (*.dxf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Exported %n entry(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Print to PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background Colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>neither a slide nor a library: only %n byte(s), fewer than a slide header</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>neither a slide nor a library: no library signature, and the slide test number is 0x%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide&apos;s drawing area is empty (high X dot %1, high Y dot %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide&apos;s data end inside a vector at byte %1; it cannot be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it starts past the end of the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the next entry starts before it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its data run past the end of the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is shorter than a slide header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its type %1 is none the library knows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the image library&apos;s count is %1: it holds no entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the directory claims %1 entries, but the file holds only %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the directory has no end entry; the %1 whole entries before the end of the file are shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n entry(s) damaged</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slide library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unreadable file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large to be a slide (%1 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry holds no slide (its test number is 0x%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large (%1 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap claims %1x%2 pixels, more than the manager decodes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap does not decode as an image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>metafiles are not drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>end record at byte %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no end record: the data run out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cut short inside a vector at byte %1: not drawable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not walked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>level 2, as slide writers write it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not the usual level-2 header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Byte order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>big-endian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>little-endian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High X, Y dot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspect ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Vectors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset vectors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common-endpoint vectors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill polygons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open it: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neither a slide, nor a bitmap, nor a placeable metafile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slide view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x %1, y %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
