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
<context>
    <name>dozuvoze</name>
    <message>
        <source>draw a slide, or a slide or bitmap of a library, into an image file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show a slide&apos;s header and count its records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list the entries of a slide library or image library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>build a slide library from slide files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write one entry of a library to a file, byte for byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tell whether a library entry is a bitmap, metafile or slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: dozuvoze COMMAND [options] [arguments]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draws AutoCAD slides and works with slide libraries and image libraries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help; &apos;dozuvoze COMMAND --help&apos; shows a command&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors are reported on one line; the exit code is 1 for a failure and 2 for
a usage error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command given (see dozuvoze --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (see dozuvoze --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the picture is seen on: a colour name or #rrggbb (default white), or transparent (kept by PNG and other formats with alpha; colours are then kept visible as on white).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw exactly what the host application&apos;s functions draw: their fitting, colour 0 as black, and only a colour equal to the background in its complement.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--background %1: --host-view draws over a background and samples it, as the host application does; it cannot be transparent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--background %1: not a colour; give a name such as white, #rrggbb, or transparent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour 0 is the background: slides made on a dark screen erase with colour 0, painting the sheet and the holes of letters with it, so these take the background&apos;s colour, or become transparent. Every other colour is kept visible by the contrast rule: one whose contrast ratio against the background is below %1 (white on white or on #ffff80, yellow on white) is drawn in a darker or lighter shade of its own hue, moved away from the background until the contrast is %2:1 (yellow on white as dark yellow, white as grey). With --host-view the slide is drawn as the host application&apos;s functions draw it instead: their fitting, which can leave the slide&apos;s bottom row and right column outside the picture, colour 0 as black, and only a colour equal to the background in its complement.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an Aldus placeable metafile (its first four bytes are not the key 0x9AC6CDD7)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an image file that can be read as a bitmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a library whose suffix is bak cannot be changed: its backup file would be the library itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file, but a file %1 stands at its backup path: a copy someone keeps, or the backup of an interrupted change that may hold the library: check it, then restore or remove it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the change failed and the library was replaced meanwhile by something else; its former content is kept in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system gave no reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its header does not begin with exactly &quot;IMGLIB &quot;; such a library is only read, never changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its header is not one that the writers change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open it for reading and writing: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot lock it for the change: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program replaced it during the change; nothing was changed, try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is the library itself; a library cannot hold itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>adding %1 would make its data reach 4 GiB; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the backup file %1: %2; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read it: %1; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it ended early while it was being read; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read: %1; the library was not changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>changed while it was being stored; the library was not changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot make the new library beside it: %1; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the new library: %1; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot give the new library the old one&apos;s mode: %1; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot remove the backup file %1: %2; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot put the new library in place: %1; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the change was refused; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a slide library; entries are added to and deleted from image libraries only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an image library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: a new image library holding the %2 entry %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What FILE is: bitmap, metafile or slide.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add: missing --type bitmap|metafile|slide (see dozuvoze add --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add: --type %1: give bitmap, metafile or slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry name is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry name holds a NUL character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry name is longer than %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 GiB or more; an entry holds less than 4 GiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (--type %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file; give --create to make a new image library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an image library&apos;s entry needs its type: bitmap, metafile or slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an entry named %1 exists already</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an entry named %1 exists already; names are found ignoring letter case, so %2 could never be read back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry to remove.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no entry named %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no entry named exactly %1 (letter case counts; there is %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prints bitmap, metafile or slide: the type of the entry NAME of an image library or slide library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An image library or slide library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name %1 is ambiguous: more than one entry&apos;s stored name reads as it, since bytes that are no text in the system&apos;s encoding read alike; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no slide named %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot tell the type of the entry %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none (black)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>end record at byte %1, %n byte(s) after it</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>end record at byte %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the record at byte %1 runs past the data; the slide cannot be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no end record; the data simply end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;, type %2, level %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>byte order</source>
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
        <source>high X dot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>high Y dot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aspect ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hardware fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data length</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>vectors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>offset vectors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>common-endpoint vectors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fill polygons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>colour records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>colours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the header is not the level-2 header that slide writers write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the last record is cut short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one stray byte after the last record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a fill polygon is never closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large to be a slide (%1 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1 is not a readable slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, slide %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>slide library, %n slide(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>image library, %n entry(ies)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFFSET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LENGTH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIZE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>corrupt: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n entry(ies) damaged, marked corrupt</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Shows a slide&apos;s header and counts its records: vectors, offset vectors, common-endpoint vectors, fill polygons, colour records and skipped words, and the colours it uses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A slide file, or a library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A slide of the library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists the entries of a slide library (name, offset, length) or of an image library (name, type, size), one line each: control characters in names are shown as escapes such as \n. The kind is told by the content. Entries whose lengths cannot be right are marked corrupt, and the exit code is then 1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print only the entry names, one per line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A slide library or image library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1 is a bitmap, not a slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1 is a metafile, not a slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1 has the unknown type code %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>not a slide library or image library: only %n byte(s) long</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>not a slide library or image library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its data start at byte %1, past the end of the file at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the next entry starts at byte %1, before its own start at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its data end at byte %1, past the end of the file at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>a slide of %n byte(s), shorter than the 31-byte slide header</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>its 256-byte name field holds no terminating NUL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide library holds no slides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide %1 is damaged: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an image library: shorter than its 16-byte header</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>has no entries, but %n byte(s) follow its header</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>has no entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its header gives a negative number of entries (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the directory ends early: %1 of its %2 entries are in the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1 is damaged: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>not a slide: %n byte(s), shorter than the 31-byte slide header</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>is a slide library, not a slide; name the entry after the library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is an image library, not a slide; name the entry after the library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the slide: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot allocate a %1x%2 picture (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at %1x%2 the host application&apos;s fitting leaves the slide no pixels; give a larger --size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide&apos;s drawing area is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide&apos;s own size %1x%2 is too large; give a smaller --size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide&apos;s own size %1x%2 is too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; give a smaller --size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot draw into a %1x%2 picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap&apos;s size %1x%2 is too large; give a smaller --size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draws a slide file, or the slide or bitmap entry NAME of a slide library or image library, into an image file. The slide&apos;s whole extent, 0 to high X and 0 to high Y, is fitted into the picture with its proportions kept and centred. %1 A slide whose data end inside a record or without an end record, or whose header is not the one slide writers write, is drawn with a warning.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image format, where OUT&apos;s suffix does not name it (default png for -o -).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture size WIDTHxHEIGHT, each 1 to %1 and at most %2 pixels in all (default: the slide&apos;s high X and Y dot plus one; a bitmap&apos;s own size, scaled to fit when given).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry of the library to draw.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>render: missing -o OUT (see dozuvoze render --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>render: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>render: --size %1: not a picture size; give WIDTHxHEIGHT, each 1 to %2, at most %3 pixels in all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown image format; use one of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown image format &apos;%1&apos;; use one of %2, or give --format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>render: --background transparent: the %1 format has no alpha channel; write one that has: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>an entry&apos;s name, then what is wrong with it</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>metafile entries cannot be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a bitmap entry; only slides can be drawn this way</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot start the drawing of bitmaps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap entry %1 does not decode as an image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide&apos;s drawing area is empty (high X dot %1, high Y dot %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide cannot be drawn: its data stop at the offset or common-endpoint vector at byte %1 (cut inside it, or ending with it without an end record)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a slide: its byte-order test number is wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the header is not a level-2 slide header as slide writers write it: &quot;%1&quot;, type %2, level %3 instead of &quot;AutoCAD Slide\r\n^Z\0&quot;, type 86, level 2; drawn as its data say</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide is cut short: its %1 bytes end inside a record, whose missing fields were taken as 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide is cut short: its %1 bytes end one byte into a record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide may be cut short: its %1 bytes end without an end record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is an image library; create replaces slide libraries only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a slide, not a slide library; give the library to write first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is an empty file, not a slide library; create replaces slide libraries only</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>is a file of %n byte(s) that is neither a slide library, an image library nor a slide; create replaces slide libraries only</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>is a slide library, not a slide; a slide library holds slide files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is an image library, not a slide; a slide library holds slide files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>changed while it was being read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its file name gives an empty slide name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gives the slide name %1 of %2 bytes; a slide name has at most %3 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gives the slide name %1, as %2 does already</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slides add up to 4 GiB or more, too much for a slide library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be stored in a slide library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>changed while the library was being written; nothing was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Builds a slide library from slide files. Each slide is stored unchanged under its file name without the suffix, in upper case.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slide library to write: a new file, an existing slide library to replace, a device, or - for standard output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slide files, in library order.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1: %n slide(s), %2 bytes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Writes the entry NAME of a slide library or image library to OUT exactly as it is stored: a slide with its header, a bitmap or metafile as its file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file to write; - writes standard output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry to write out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>extract: missing -o OUT (see dozuvoze extract --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its directory %1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no file can be made in its directory %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: dozuvoze %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an input/output operation on it failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 (see dozuvoze %1 --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: missing arguments (see dozuvoze %1 --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: too many arguments (see dozuvoze %1 --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown options %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>standard output is the input %1 itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no file name given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot look at it: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a symbolic link to a missing file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a socket, which cannot be written like a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is also an input of this command; it is not written over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is the same file as the input %1; it is not written over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write: cannot make a file beside it: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write: no free name for a file beside it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write: it went away: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write: cannot give the new file the old one&apos;s mode: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot put the new file in place: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read what was made: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not writable: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another process kept it locked for %1 seconds while changing it; nothing was changed, try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the image: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the data run past the end of the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot seek: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, and none of %2, %3 and %4 is beside it or on the search path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, and neither %2 nor %3 is beside it or on the search path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A directory where LIBRARY.slb and LIBRARY.SLB are looked for when LIBRARY does not open; repeatable, searched in order before the directories of DOZUVOZE_SEARCH_PATH.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>draw every picture of libraries as thumbnails in a grid (PNG or PDF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write every entry of libraries into a file of its own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is written as %2, a safe file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 would be written as %2, like %3 of %4; it is written as %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its type code %1 is none of bitmap, metafile and slide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes every entry of slide libraries and image libraries, and the slide files given, into a file of its own in DIR, named after the entry. Slides are drawn in the format asked for, bitmaps are written as PNG with their own pixels, metafiles as their bytes (.wmf). Names are made safe as file names, and an entry whose file name another one has already gets a number; both are reported. The work is spread over all cores. An entry that cannot be written is reported and the others are still written; the exit code is then 1. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The directory to write into; made when it does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What slides are written as: %1 (default png).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture size WIDTHxHEIGHT of every slide, fitted with its proportions kept (default: each slide&apos;s high X and Y dot plus one).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries written at the same time (default: one per core this process may use).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slide libraries, image libraries and slide files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export: missing -o DIR (see dozuvoze export --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export: --format %1: unknown export format; use one of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export: --background transparent: the %1 format has no transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export: --size %1: not a picture size; give WIDTHxHEIGHT, each 1 to %2, at most %3 pixels in all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export: --jobs %1: not a number of jobs; give 1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export: -o -: export writes files into a directory; standard output cannot hold them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot make the directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 entries written to %3 (%4 renamed, %5 failed)</source>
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
        <source>the directory has no end entry; the %1 whole entries before the end of the file are taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file; libraries and slides are read from files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neither a library nor a slide (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large for a bitmap the tool can decode (%1 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap claims %1x%2 pixels, more than the tool draws (%3 on a side, %4 in all)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap does not decode as an image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot allocate a %1x%2 picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at %1x%2 the host application&apos;s fitting leaves the slide no pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide cannot be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>metafile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown type %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot allocate its thumbnail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; shown as a placeholder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1: %2; shown as a placeholder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a sheet of %1 entries in %2 columns would be %3x%4 pixels, more than a picture may be (%5 pixels on a side, %6 in all); write a PDF, which takes one page per screenful, or give a smaller --cell or other --columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a page of %1 columns would be %2x%3 points, more than a PDF page may be (%4 on a side); give a smaller --cell or fewer --columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write a PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draws every slide of slide libraries, every bitmap and slide of image libraries, and the slide files given, as thumbnails in a grid with each name underneath. A PNG (or other image) holds the whole grid in one picture; a PDF gets one page per screenful, so that a library of any size fits. Slides are drawn whole, fitted with their proportions kept and centred; bitmaps are scaled to fit. %1 Metafiles and entries that cannot be drawn are shown as labelled placeholders, the latter with a warning.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sheet to write: a .pdf, or an image whose suffix names its format (png, ...). - writes a PNG to standard output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sheet&apos;s format, pdf or an image format, where OUT&apos;s suffix does not name it (default png for -o -).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnails in a row, 1 to %1 (default 6).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnail size WIDTHxHEIGHT, each %1 to %2 (default 160x120).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slide libraries, image libraries and slide files, in sheet order.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sheet: missing -o OUT (see dozuvoze sheet --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sheet: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sheet: --background %1: a sheet is drawn on white; give the colour the thumbnails are drawn on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sheet: --columns %1: not a number of columns; give 1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sheet: --cell %1: not a thumbnail size; give WIDTHxHEIGHT, each %2 to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sheet: --format %1: unknown sheet format; use pdf or one of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown sheet format &apos;%1&apos;; use pdf or one of %2, or give --format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing to show: the inputs hold no entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot start the drawing of text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no font is installed, so the names are not shown; install one (such as DejaVu Sans)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file to write; its suffix names the format (png, ppm, bmp, jpg, ..., or svg, pdf, dxf for vectors). - writes standard output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, and the vector formats svg, pdf, dxf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a bitmap entry holds no vectors to write as %1; write it as an image such as png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--size does not apply to DXF, which is drawn in slide units</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the %1 file: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide cannot be written as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>true (default): the slide&apos;s true shape, from the aspect ratio in its header; square: slide units as square, as the host application draws them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--aspect %1: give true or square</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zlib's compression level for PNG: %1 (stored, fastest) to %2 (smallest, slowest), default %3. Other formats do not use it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--png-level %1: not a compression level; give %2 to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--aspect %1: --host-view draws slide units as square, as the host application does</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slides keep their true shape: the aspect ratio in a slide&apos;s header is the width by the height of the screen area it was made on, so one slide unit is aspect x high Y / high X as wide as it is high (1 on square pixels; 1.0977 for a slide of 573 by 413 made at 1.523). The slide&apos;s own size keeps its height, high Y + 1, and scales its width to round(high X x that) + 1, as netpbm&apos;s sldtoppm -adjust does; SVG and PDF pages take that size, and DXF scales x by it. An aspect that makes no sense (0, negative, not a number, or units more than 4 times as wide as high or as narrow) is ignored with a warning. --aspect square draws slide units as square, as the host application and --host-view do.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pixel aspect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the old format, a 34-byte header without a test number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, told from the header&apos;s values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 makes no sense; drawn with square units</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>not a whole slide: %n byte(s), shorter than the 34-byte header of an old-format (level 1) slide</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>a slide header of a kind not known: type %1, level %2, byte-order test number 0x%3 (a level-2 slide has 0x1234 or 0x3412; an old-format slide has type 56 and level 1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a slide: byte-order test number 0x%1, expected 0x1234 or 0x3412, and not an old-format slide either</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the header&apos;s aspect ratio %1 makes no sense (slide units %2 times as wide as high); drawn with square units</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (slide units %1 times as wide as high), drawn %2x%3 in true shape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>draw the thumbnail of a slide or library that file managers show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draws the thumbnail a file manager shows, as a PNG whose longer side is SIZE pixels: a slide whole, with its proportions kept; a slide library or image library as a small sheet of its first entries. The picture is drawn at that size, so that thin lines stay sharp. An existing OUT is written into, not replaced, so that a caller that keeps it open reads the picture (the desktop&apos;s thumbnailer entry runs this command).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slide file or library to show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PNG file to write; - writes standard output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The thumbnail&apos;s longer side in pixels, 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a file stands at its backup path %1: it may be a copy someone keeps or another program&apos;s backup in use, so it was left alone and nothing was changed; move it away, or remove it if it is not needed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its backup path %1 is another name of this library itself (a hard link), so no backup can be made there; nothing was changed; remove that name (the library keeps its content) or give the library another name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its backup file %1 was in use for %2 seconds by a change of another library whose backup has the same name; nothing was changed, try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file; a library written into a device is made from files only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large to be a slide (%1 bytes); a slide is read with a length below 2 GiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large to be a slide: more than %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>standard output: cannot write: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write: it was replaced while the output was made; nothing was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write through the symbolic link: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a symbolic link of another user in a shared folder; it is not followed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>changed while it was being read: it ended early</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large: more than %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read standard input: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot keep a copy of it: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot make the directory: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[options]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: -o needs a file name, not an empty one (see dozuvoze %1 --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add a bitmap, metafile or slide to an image library, or a slide to a slide library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>remove an entry from an image library or slide library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>give an entry of an image library or slide library another name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write a slide as text, one record a line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>make a slide from its text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adds FILE, unchanged, as the entry NAME at the end of an image library or a slide library (told by content). An image library needs --type and is changed through a backup file beside it; a slide library holds slides only, with names of 1 to 31 bytes. LIBRARY is taken as given, never looked for on a search path: a change goes to the file named.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a new library holding this entry when LIBRARY does not exist: a slide library when LIBRARY ends in .slb, an image library otherwise.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put FILE in place of the data of the entry NAME, which keeps its name and place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image library or slide library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new entry&apos;s name, 1 to 255 bytes (1 to 31 in a slide library).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a slide library; it holds slides only (--type %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file; --replace changes an entry of a library that exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removes the entry NAME and its data from an image library (letter case counts), through a backup file beside it, or from a slide library (letter case ignored). LIBRARY is taken as given, never looked for on a search path: a change goes to the file named.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry name %1 holds characters that a library name cannot hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry name %1 is longer than %2 bytes; a slide library&apos;s names are 1 to %2 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a slide library any more; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its directory has no end entry; such a library is only read, never changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its directory is not one that can be changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library would reach 4 GiB; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: a new slide library holding the slide %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neither a slide library nor an image library could be read in it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file; give --create to make a new slide library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program made this file meanwhile, and it is not a slide library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gives the entry OLD of a slide library or image library the name NEW; its data and place stay. A slide library finds OLD ignoring letter case, an image library only as spelt. NEW must differ, ignoring letter case, from every other entry&apos;s name. LIBRARY is taken as given, never looked for on a search path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slide library or image library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry to rename.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its new name: 1 to 31 bytes in a slide library, 1 to 255 in an image library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n number(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 to %2 numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: expected &quot;slide-text 1&quot;, the first line of a slide as text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: unknown word %2; expected a header field, records, or a record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2 takes %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2 is little or big, not %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2 of %3 is not a number from %4 to %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: expected the identification as a quoted text of 17 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2 is given twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2 belongs to the header, before records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: the record %2 comes before the line records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: expected the line records and the records after the header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: the header lacks %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2 does not belong to the header of the format given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: longer than %2 bytes, longer than any line of a slide as text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: byte %2 is a NUL byte: this is not text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: byte %2 (0x%3) is not UTF-8: this is not text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: cannot read the text: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: the slide would pass %2 bytes, the most a slide made from text holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: the header makes no slide that readers take: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot start the drawing of an SVG drawing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an SVG drawing that Qt Svg can read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the drawing is %1x%2; a slide is 2 to %3 on a side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (give --size)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a slide is 2 to %1 on a side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the SVG drawing is larger than %1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an SVG drawing: line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the SVG drawing nests elements deeper than %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the SVG drawing has more than %1 elements (each &lt;use&gt; counted as what it repeats)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a &lt;use&gt; of the SVG drawing repeats itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the drawing gives more than %1 MB of slide records</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>the drawing takes more than %n second(s) to paint</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>this dozuvoze was built without Qt Svg, so it cannot draw SVG drawings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot draw SVG drawings: their module %1 is not installed (looked for %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot draw SVG drawings: their module %1 does not load: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot draw SVG drawings: %1 is not their module</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes a slide as text: the header&apos;s fields, then every record on a line of its own, in keywords and decimal numbers, so that slides can be compared with diff and edited. dozuvoze compose makes the text the same slide again, byte for byte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text file to write; - (the default) writes standard output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A slide file, or a library with NAME.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slide of the library to write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Makes a slide from its text as dozuvoze dump writes it, or from an SVG drawing (told by content): lines and curves become vectors, filled shapes and wide strokes fill records, colours the nearest of the slide colours 1 to 255. A mistake in the text is reported with its line number, and nothing is written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slide file to write; - writes standard output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slide&apos;s size for an SVG drawing, WIDTHxHEIGHT, each 2 to %1 (default: the drawing&apos;s own size).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slide as text, or an SVG drawing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>compose: missing -o OUT (see dozuvoze compose --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>compose: --size %1: give WIDTHxHEIGHT, each 2 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bitmap, metafile or slide file to store; - reads standard input.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file; --replace reads the new data from a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>thumbnail: %1: not a thumbnail size; give 1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a thumbnail is 1 to %1 pixels on a side, not %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option %1 (a file whose name starts with a dash can be given as ./%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no slides given; a slide library holds one or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1 is damaged: it does not lie whole in the file after the one before it; such a library is only read, never changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the new entry would make its data reach 4 GiB; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a slide: it does not begin with a slide header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot keep the entry&apos;s former bytes: %1; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry is no longer as expected: another program changed it; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1 is no longer as expected: another program changed it; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1 is gone: another program removed or renamed it; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program gave an entry the name %1; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name is taken by another entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no entry carries the name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its header gives version %1; the writers change version 1 only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no library was given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry name %1 cannot be stored: a slide library&apos;s names are 1 to %2 bytes of its 8-bit encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry name cannot be stored: it is longer than %1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry type %1 is none of bitmap (0), metafile (1) and slide (2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1 is a slide, not a bitmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry %1 is a metafile, not a bitmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no entry name given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an old-format (level 1) slide, where only level-2 slides are read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide library is not open for writing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the slide&apos;s data end inside a vector; it cannot be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no background to sample: give the background colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the picture or painter cannot be drawn on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device is not open for writing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
