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
<context>
    <name>dozuvoze</name>
    <message>
        <source>draw a slide, or a slide or bitmap of a library, into an image file</source>
        <translation>ein Dia oder ein Dia oder Bitmap einer Bibliothek in eine Bilddatei zeichnen</translation>
    </message>
    <message>
        <source>show a slide&apos;s header and count its records</source>
        <translation>den Kopf eines Dias zeigen und seine Datensätze zählen</translation>
    </message>
    <message>
        <source>list the entries of a slide library or image library</source>
        <translation>die Einträge einer Diabibliothek oder Bildbibliothek auflisten</translation>
    </message>
    <message>
        <source>build a slide library from slide files</source>
        <translation>eine Diabibliothek aus Diadateien erstellen</translation>
    </message>
    <message>
        <source>write one entry of a library to a file, byte for byte</source>
        <translation>einen Eintrag einer Bibliothek Byte für Byte in eine Datei schreiben</translation>
    </message>
    <message>
        <source>tell whether a library entry is a bitmap, metafile or slide</source>
        <translation>sagen, ob ein Bibliothekseintrag ein Bitmap, eine Metadatei oder ein Dia ist</translation>
    </message>
    <message>
        <source>Usage: dozuvoze COMMAND [options] [arguments]</source>
        <translation>Aufruf: dozuvoze BEFEHL [Optionen] [Argumente]</translation>
    </message>
    <message>
        <source>Draws AutoCAD slides and works with slide libraries and image libraries.</source>
        <translation>Zeichnet AutoCAD-Dias und arbeitet mit Diabibliotheken und Bildbibliotheken.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Befehle:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Show this help; &apos;dozuvoze COMMAND --help&apos; shows a command&apos;s.</source>
        <translation>Diese Hilfe zeigen; &apos;dozuvoze BEFEHL --help&apos; zeigt die eines Befehls.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Die Version zeigen.</translation>
    </message>
    <message>
        <source>Errors are reported on one line; the exit code is 1 for a failure and 2 for
a usage error.</source>
        <translation>Fehler werden in einer Zeile gemeldet; der Exit-Code ist 1 bei einem Fehlschlag und 2
bei einem Aufruffehler.</translation>
    </message>
    <message>
        <source>no command given (see dozuvoze --help)</source>
        <translation>kein Befehl angegeben (siehe dozuvoze --help)</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (see dozuvoze --help)</source>
        <translation>unbekannter Befehl &apos;%1&apos; (siehe dozuvoze --help)</translation>
    </message>
    <message>
        <source>What the picture is seen on: a colour name or #rrggbb (default white), or transparent (kept by PNG and other formats with alpha; colours are then kept visible as on white).</source>
        <translation>Worauf das Bild gesehen wird: ein Farbname oder #rrggbb (Vorgabe white) oder transparent (von PNG und anderen Formaten mit Alphakanal bewahrt; die Farben bleiben dann sichtbar wie auf Weiß).</translation>
    </message>
    <message>
        <source>Draw exactly what the host application&apos;s functions draw: their fitting, colour 0 as black, and only a colour equal to the background in its complement.</source>
        <translation>Genau das zeichnen, was die Funktionen der Host-Anwendung zeichnen: deren Einpassung, Farbe 0 als Schwarz und nur eine dem Hintergrund gleiche Farbe in ihrem Komplement.</translation>
    </message>
    <message>
        <source>--background %1: --host-view draws over a background and samples it, as the host application does; it cannot be transparent</source>
        <translation>--background %1: --host-view zeichnet über einen Hintergrund und liest ihn ab, wie die Host-Anwendung; er kann nicht transparent sein</translation>
    </message>
    <message>
        <source>--background %1: not a colour; give a name such as white, #rrggbb, or transparent</source>
        <translation>--background %1: keine Farbe; geben Sie einen Namen wie white, #rrggbb oder transparent an</translation>
    </message>
    <message>
        <source>Colour 0 is the background: slides made on a dark screen erase with colour 0, painting the sheet and the holes of letters with it, so these take the background&apos;s colour, or become transparent. Every other colour is kept visible by the contrast rule: one whose contrast ratio against the background is below %1 (white on white or on #ffff80, yellow on white) is drawn in a darker or lighter shade of its own hue, moved away from the background until the contrast is %2:1 (yellow on white as dark yellow, white as grey). With --host-view the slide is drawn as the host application&apos;s functions draw it instead: their fitting, which can leave the slide&apos;s bottom row and right column outside the picture, colour 0 as black, and only a colour equal to the background in its complement.</source>
        <translation>Farbe 0 ist der Hintergrund: Dias, die auf einem dunklen Bildschirm entstanden, löschen mit Farbe 0 und malen damit das Blatt und die Löcher von Buchstaben; diese nehmen also die Farbe des Hintergrunds an oder werden transparent. Jede andere Farbe hält die Kontrastregel sichtbar: eine, deren Kontrastverhältnis zum Hintergrund unter %1 liegt (Weiß auf Weiß oder auf #ffff80, Gelb auf Weiß), wird in einem dunkleren oder helleren Ton ihres eigenen Farbtons gezeichnet, vom Hintergrund weg verschoben, bis der Kontrast %2:1 beträgt (Gelb auf Weiß als dunkles Gelb, Weiß als Grau). Mit --host-view wird das Dia stattdessen so gezeichnet, wie es die Funktionen der Host-Anwendung zeichnen: mit deren Einpassung, die die unterste Zeile und die rechte Spalte des Dias außerhalb des Bildes lassen kann, Farbe 0 als Schwarz und nur einer dem Hintergrund gleichen Farbe in ihrem Komplement.</translation>
    </message>
    <message>
        <source>not an Aldus placeable metafile (its first four bytes are not the key 0x9AC6CDD7)</source>
        <translation>keine platzierbare Aldus-Metadatei (ihre ersten vier Bytes sind nicht der Schlüssel 0x9AC6CDD7)</translation>
    </message>
    <message>
        <source>not an image file that can be read as a bitmap</source>
        <translation>keine Bilddatei, die sich als Bitmap lesen lässt</translation>
    </message>
    <message>
        <source>a library whose suffix is bak cannot be changed: its backup file would be the library itself</source>
        <translation>eine Bibliothek mit der Endung bak kann nicht geändert werden: ihre Sicherungsdatei wäre die Bibliothek selbst</translation>
    </message>
    <message>
        <source>no such file, but a file %1 stands at its backup path: a copy someone keeps, or the backup of an interrupted change that may hold the library: check it, then restore or remove it</source>
        <translation>keine solche Datei, aber am Pfad ihrer Sicherungsdatei liegt eine Datei %1: eine Kopie, die jemand aufbewahrt, oder die Sicherung einer unterbrochenen Änderung, die die Bibliothek enthalten kann: prüfen Sie sie, dann stellen Sie sie wieder her oder entfernen sie</translation>
    </message>
    <message>
        <source>the change failed and the library was replaced meanwhile by something else; its former content is kept in %1</source>
        <translation>die Änderung schlug fehl, und die Bibliothek wurde inzwischen von etwas anderem ersetzt; ihr früherer Inhalt bleibt in %1 erhalten</translation>
    </message>
    <message>
        <source>the system gave no reason</source>
        <translation>das System nannte keinen Grund</translation>
    </message>
    <message>
        <source>its header does not begin with exactly &quot;IMGLIB &quot;; such a library is only read, never changed</source>
        <translation>ihr Kopf beginnt nicht genau mit &quot;IMGLIB &quot;; eine solche Bibliothek wird nur gelesen, nie geändert</translation>
    </message>
    <message>
        <source>its header is not one that the writers change</source>
        <translation>ihr Kopf ist keiner, den die Schreibfunktionen ändern</translation>
    </message>
    <message>
        <source>cannot open it for reading and writing: %1</source>
        <translation>kann nicht zum Lesen und Schreiben geöffnet werden: %1</translation>
    </message>
    <message>
        <source>cannot lock it for the change: %1</source>
        <translation>kann für die Änderung nicht gesperrt werden: %1</translation>
    </message>
    <message>
        <source>another program replaced it during the change; nothing was changed, try again</source>
        <translation>ein anderes Programm hat sie während der Änderung ersetzt; nichts wurde geändert, versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>cannot open: %1</source>
        <translation>kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>is the library itself; a library cannot hold itself</source>
        <translation>ist die Bibliothek selbst; eine Bibliothek kann sich nicht selbst enthalten</translation>
    </message>
    <message>
        <source>adding %1 would make its data reach 4 GiB; nothing was changed</source>
        <translation>mit %1 erreichten ihre Daten 4 GiB; nichts wurde geändert</translation>
    </message>
    <message>
        <source>cannot write the backup file %1: %2; nothing was changed</source>
        <translation>die Sicherungsdatei %1 kann nicht geschrieben werden: %2; nichts wurde geändert</translation>
    </message>
    <message>
        <source>cannot read it: %1; nothing was changed</source>
        <translation>kann nicht gelesen werden: %1; nichts wurde geändert</translation>
    </message>
    <message>
        <source>it ended early while it was being read; nothing was changed</source>
        <translation>endete vorzeitig, während sie gelesen wurde; nichts wurde geändert</translation>
    </message>
    <message>
        <source>cannot read: %1; the library was not changed</source>
        <translation>kann nicht gelesen werden: %1; die Bibliothek wurde nicht geändert</translation>
    </message>
    <message>
        <source>changed while it was being stored; the library was not changed</source>
        <translation>hat sich geändert, während sie gespeichert wurde; die Bibliothek wurde nicht geändert</translation>
    </message>
    <message>
        <source>cannot make the new library beside it: %1; nothing was changed</source>
        <translation>die neue Bibliothek kann nicht daneben angelegt werden: %1; nichts wurde geändert</translation>
    </message>
    <message>
        <source>cannot write the new library: %1; nothing was changed</source>
        <translation>die neue Bibliothek kann nicht geschrieben werden: %1; nichts wurde geändert</translation>
    </message>
    <message>
        <source>cannot give the new library the old one&apos;s mode: %1; nothing was changed</source>
        <translation>die neue Bibliothek kann die Zugriffsrechte der alten nicht erhalten: %1; nichts wurde geändert</translation>
    </message>
    <message>
        <source>cannot remove the backup file %1: %2; nothing was changed</source>
        <translation>die Sicherungsdatei %1 kann nicht entfernt werden: %2; nichts wurde geändert</translation>
    </message>
    <message>
        <source>cannot put the new library in place: %1; nothing was changed</source>
        <translation>die neue Bibliothek kann nicht an ihren Platz gestellt werden: %1; nichts wurde geändert</translation>
    </message>
    <message>
        <source>the change was refused; nothing was changed</source>
        <translation>die Änderung wurde abgelehnt; nichts wurde geändert</translation>
    </message>
    <message>
        <source>is a slide library; entries are added to and deleted from image libraries only</source>
        <translation>ist eine Diabibliothek; Einträge werden nur zu Bildbibliotheken hinzugefügt und aus ihnen gelöscht</translation>
    </message>
    <message>
        <source>not an image library</source>
        <translation>keine Bildbibliothek</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>%1: a new image library holding the %2 entry %3</source>
        <translation>%1: neue Bildbibliothek mit dem Eintrag %3 (%2)</translation>
    </message>
    <message>
        <source>What FILE is: bitmap, metafile or slide.</source>
        <translation>Was FILE ist: bitmap, metafile oder slide.</translation>
    </message>
    <message>
        <source>The bitmap, metafile or slide file to store; - reads standard input.</source>
        <translation>Die zu speichernde Bitmap-, Metadatei- oder Diadatei; - liest die Standardeingabe.</translation>
    </message>
    <message>
        <source>add: missing --type bitmap|metafile|slide (see dozuvoze add --help)</source>
        <translation>add: --type bitmap|metafile|slide fehlt (siehe dozuvoze add --help)</translation>
    </message>
    <message>
        <source>add: --type %1: give bitmap, metafile or slide</source>
        <translation>add: --type %1: geben Sie bitmap, metafile oder slide an</translation>
    </message>
    <message>
        <source>the entry name is empty</source>
        <translation>der Eintragsname ist leer</translation>
    </message>
    <message>
        <source>the entry name holds a NUL character</source>
        <translation>der Eintragsname enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>the entry name is longer than %1 bytes</source>
        <translation>der Eintragsname ist länger als %1 Bytes</translation>
    </message>
    <message>
        <source>4 GiB or more; an entry holds less than 4 GiB</source>
        <translation>4 GiB oder mehr; ein Eintrag fasst weniger als 4 GiB</translation>
    </message>
    <message>
        <source>%1 (--type %2)</source>
        <translation>%1 (--type %2)</translation>
    </message>
    <message>
        <source>no such file; give --create to make a new image library</source>
        <translation>keine solche Datei; geben Sie --create an, um eine neue Bildbibliothek anzulegen</translation>
    </message>
    <message>
        <source>an image library&apos;s entry needs its type: bitmap, metafile or slide</source>
        <translation>der Eintrag einer Bildbibliothek braucht seinen Typ: bitmap, metafile oder slide</translation>
    </message>
    <message>
        <source>an entry named %1 exists already</source>
        <translation>ein Eintrag namens %1 existiert bereits</translation>
    </message>
    <message>
        <source>an entry named %1 exists already; names are found ignoring letter case, so %2 could never be read back</source>
        <translation>ein Eintrag namens %1 existiert bereits; Namen werden ohne Beachtung der Groß- und Kleinschreibung gefunden, %2 ließe sich also nie wieder lesen</translation>
    </message>
    <message>
        <source>The entry to remove.</source>
        <translation>Der zu entfernende Eintrag.</translation>
    </message>
    <message>
        <source>no entry named %1</source>
        <translation>kein Eintrag namens %1</translation>
    </message>
    <message>
        <source>no entry named exactly %1 (letter case counts; there is %2)</source>
        <translation>kein Eintrag namens genau %1 (Groß- und Kleinschreibung zählt; es gibt %2)</translation>
    </message>
    <message>
        <source>Prints bitmap, metafile or slide: the type of the entry NAME of an image library or slide library.</source>
        <translation>Gibt bitmap, metafile oder slide aus: den Typ des Eintrags NAME einer Bildbibliothek oder Diabibliothek.</translation>
    </message>
    <message>
        <source>An image library or slide library.</source>
        <translation>Eine Bildbibliothek oder Diabibliothek.</translation>
    </message>
    <message>
        <source>The entry.</source>
        <translation>Der Eintrag.</translation>
    </message>
    <message>
        <source>the name %1 is ambiguous: more than one entry&apos;s stored name reads as it, since bytes that are no text in the system&apos;s encoding read alike; nothing was changed</source>
        <translation>der Name %1 ist mehrdeutig: mehr als ein gespeicherter Eintragsname liest sich so, da Bytes, die in der Kodierung des Systems kein Text sind, gleich gelesen werden; nichts wurde geändert</translation>
    </message>
    <message>
        <source>no slide named %1</source>
        <translation>kein Dia namens %1</translation>
    </message>
    <message>
        <source>cannot tell the type of the entry %1</source>
        <translation>der Typ des Eintrags %1 lässt sich nicht bestimmen</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>none (black)</source>
        <translation>keine (schwarz)</translation>
    </message>
    <message numerus="yes">
        <source>end record at byte %1, %n byte(s) after it</source>
        <translation>
            <numerusform>Endedatensatz bei Byte %1, %n Byte danach</numerusform>
            <numerusform>Endedatensatz bei Byte %1, %n Bytes danach</numerusform>
        </translation>
    </message>
    <message>
        <source>end record at byte %1</source>
        <translation>Endedatensatz bei Byte %1</translation>
    </message>
    <message>
        <source>the record at byte %1 runs past the data; the slide cannot be drawn</source>
        <translation>der Datensatz bei Byte %1 reicht über die Daten hinaus; das Dia kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>no end record; the data simply end</source>
        <translation>kein Endedatensatz; die Daten enden einfach</translation>
    </message>
    <message>
        <source>format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, type %2, level %3</source>
        <translation>&quot;%1&quot;, Typ %2, Stufe %3</translation>
    </message>
    <message>
        <source>byte order</source>
        <translation>Bytereihenfolge</translation>
    </message>
    <message>
        <source>big-endian</source>
        <translation>Big-Endian</translation>
    </message>
    <message>
        <source>little-endian</source>
        <translation>Little-Endian</translation>
    </message>
    <message>
        <source>high X dot</source>
        <translation>höchster X-Punkt</translation>
    </message>
    <message>
        <source>high Y dot</source>
        <translation>höchster Y-Punkt</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>aspect ratio</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <source>hardware fill</source>
        <translation>Hardwarefüllung</translation>
    </message>
    <message>
        <source>data length</source>
        <translation>Datenlänge</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>vectors</source>
        <translation>Vektoren</translation>
    </message>
    <message>
        <source>offset vectors</source>
        <translation>Versatzvektoren</translation>
    </message>
    <message>
        <source>common-endpoint vectors</source>
        <translation>Vektoren ab letztem Punkt</translation>
    </message>
    <message>
        <source>fill polygons</source>
        <translation>Füllpolygone</translation>
    </message>
    <message>
        <source>colour records</source>
        <translation>Farbdatensätze</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>übersprungen</translation>
    </message>
    <message>
        <source>colours</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>end</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>the header is not the level-2 header that slide writers write</source>
        <translation>der Kopf ist nicht der Kopf der Stufe 2, den Dia-Schreibprogramme schreiben</translation>
    </message>
    <message>
        <source>the last record is cut short</source>
        <translation>der letzte Datensatz ist abgeschnitten</translation>
    </message>
    <message>
        <source>one stray byte after the last record</source>
        <translation>ein überzähliges Byte nach dem letzten Datensatz</translation>
    </message>
    <message>
        <source>a fill polygon is never closed</source>
        <translation>ein Füllpolygon wird nie geschlossen</translation>
    </message>
    <message>
        <source>notes</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>; </source>
        <translation>; </translation>
    </message>
    <message>
        <source>too large to be a slide (%1 bytes)</source>
        <translation>zu groß für ein Dia (%1 Bytes)</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>the entry %1 is not a readable slide</source>
        <translation>der Eintrag %1 ist kein lesbares Dia</translation>
    </message>
    <message>
        <source>%1, slide %2</source>
        <translation>%1, Dia %2</translation>
    </message>
    <message numerus="yes">
        <source>slide library, %n slide(s)</source>
        <translation>
            <numerusform>Diabibliothek, %n Dia</numerusform>
            <numerusform>Diabibliothek, %n Dias</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>image library, %n entry(ies)</source>
        <translation>
            <numerusform>Bildbibliothek, %n Eintrag</numerusform>
            <numerusform>Bildbibliothek, %n Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>OFFSET</source>
        <translation>POSITION</translation>
    </message>
    <message>
        <source>LENGTH</source>
        <translation>LÄNGE</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>TYP</translation>
    </message>
    <message>
        <source>SIZE</source>
        <translation>GRÖSSE</translation>
    </message>
    <message>
        <source>corrupt: %1</source>
        <translation>beschädigt: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n entry(ies) damaged, marked corrupt</source>
        <translation>
            <numerusform>%n Eintrag beschädigt, als beschädigt markiert</numerusform>
            <numerusform>%n Einträge beschädigt, als beschädigt markiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Shows a slide&apos;s header and counts its records: vectors, offset vectors, common-endpoint vectors, fill polygons, colour records and skipped words, and the colours it uses.</source>
        <translation>Zeigt den Kopf eines Dias und zählt seine Datensätze: Vektoren, Versatzvektoren, Vektoren ab letztem Punkt, Füllpolygone, Farbdatensätze und übersprungene Wörter, und die Farben, die es verwendet.</translation>
    </message>
    <message>
        <source>A slide file, or a library.</source>
        <translation>Eine Diadatei oder eine Bibliothek.</translation>
    </message>
    <message>
        <source>A slide of the library.</source>
        <translation>Ein Dia der Bibliothek.</translation>
    </message>
    <message>
        <source>Lists the entries of a slide library (name, offset, length) or of an image library (name, type, size), one line each: control characters in names are shown as escapes such as \n. The kind is told by the content. Entries whose lengths cannot be right are marked corrupt, and the exit code is then 1.</source>
        <translation>Listet die Einträge einer Diabibliothek (Name, Position, Länge) oder einer Bildbibliothek (Name, Typ, Größe) auf, jeden in einer Zeile: Steuerzeichen in Namen erscheinen als Escape-Folgen wie \n. Die Art wird am Inhalt erkannt. Einträge, deren Längen nicht stimmen können, werden als beschädigt markiert, und der Exit-Code ist dann 1.</translation>
    </message>
    <message>
        <source>Print only the entry names, one per line.</source>
        <translation>Nur die Eintragsnamen ausgeben, einen pro Zeile.</translation>
    </message>
    <message>
        <source>A slide library or image library.</source>
        <translation>Eine Diabibliothek oder Bildbibliothek.</translation>
    </message>
    <message>
        <source>the entry %1 is a bitmap, not a slide</source>
        <translation>der Eintrag %1 ist ein Bitmap, kein Dia</translation>
    </message>
    <message>
        <source>the entry %1 is a metafile, not a slide</source>
        <translation>der Eintrag %1 ist eine Metadatei, kein Dia</translation>
    </message>
    <message>
        <source>the entry %1 has the unknown type code %2</source>
        <translation>der Eintrag %1 hat den unbekannten Typcode %2</translation>
    </message>
    <message numerus="yes">
        <source>not a slide library or image library: only %n byte(s) long</source>
        <translation>
            <numerusform>keine Diabibliothek oder Bildbibliothek: nur %n Byte lang</numerusform>
            <numerusform>keine Diabibliothek oder Bildbibliothek: nur %n Bytes lang</numerusform>
        </translation>
    </message>
    <message>
        <source>not a slide library or image library</source>
        <translation>keine Diabibliothek oder Bildbibliothek</translation>
    </message>
    <message>
        <source>its data start at byte %1, past the end of the file at %2</source>
        <translation>seine Daten beginnen bei Byte %1, hinter dem Dateiende bei %2</translation>
    </message>
    <message>
        <source>the next entry starts at byte %1, before its own start at %2</source>
        <translation>der nächste Eintrag beginnt bei Byte %1, vor seinem eigenen Anfang bei %2</translation>
    </message>
    <message>
        <source>its data end at byte %1, past the end of the file at %2</source>
        <translation>seine Daten enden bei Byte %1, hinter dem Dateiende bei %2</translation>
    </message>
    <message numerus="yes">
        <source>a slide of %n byte(s), shorter than the 31-byte slide header</source>
        <translation>
            <numerusform>ein Dia von %n Byte, kürzer als der 31 Bytes lange Diakopf</numerusform>
            <numerusform>ein Dia von %n Bytes, kürzer als der 31 Bytes lange Diakopf</numerusform>
        </translation>
    </message>
    <message>
        <source>its 256-byte name field holds no terminating NUL</source>
        <translation>sein 256 Bytes langes Namensfeld enthält kein abschließendes NUL</translation>
    </message>
    <message>
        <source>the slide library holds no slides</source>
        <translation>die Diabibliothek enthält keine Dias</translation>
    </message>
    <message>
        <source>the slide %1 is damaged: %2</source>
        <translation>das Dia %1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>the entry %1: %2</source>
        <translation>der Eintrag %1: %2</translation>
    </message>
    <message>
        <source>not an image library: shorter than its 16-byte header</source>
        <translation>keine Bildbibliothek: kürzer als ihr 16 Bytes langer Kopf</translation>
    </message>
    <message numerus="yes">
        <source>has no entries, but %n byte(s) follow its header</source>
        <translation>
            <numerusform>hat keine Einträge, aber auf ihren Kopf folgt %n Byte</numerusform>
            <numerusform>hat keine Einträge, aber auf ihren Kopf folgen %n Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>has no entries</source>
        <translation>hat keine Einträge</translation>
    </message>
    <message>
        <source>its header gives a negative number of entries (%1)</source>
        <translation>ihr Kopf nennt eine negative Zahl von Einträgen (%1)</translation>
    </message>
    <message>
        <source>the directory ends early: %1 of its %2 entries are in the file</source>
        <translation>das Verzeichnis endet vorzeitig: %1 seiner %2 Einträge stehen in der Datei</translation>
    </message>
    <message>
        <source>the entry %1 is damaged: %2</source>
        <translation>der Eintrag %1 ist beschädigt: %2</translation>
    </message>
    <message numerus="yes">
        <source>not a slide: %n byte(s), shorter than the 31-byte slide header</source>
        <translation>
            <numerusform>kein Dia: %n Byte, kürzer als der 31 Bytes lange Diakopf</numerusform>
            <numerusform>kein Dia: %n Bytes, kürzer als der 31 Bytes lange Diakopf</numerusform>
        </translation>
    </message>
    <message>
        <source>is a slide library, not a slide; name the entry after the library</source>
        <translation>ist eine Diabibliothek, kein Dia; nennen Sie den Eintrag nach der Bibliothek</translation>
    </message>
    <message>
        <source>is an image library, not a slide; name the entry after the library</source>
        <translation>ist eine Bildbibliothek, kein Dia; nennen Sie den Eintrag nach der Bibliothek</translation>
    </message>
    <message>
        <source>cannot read the slide: %1</source>
        <translation>das Dia kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>unknown %1</source>
        <translation>unbekannt %1</translation>
    </message>
    <message>
        <source>cannot allocate a %1x%2 picture (%3)</source>
        <translation>für ein Bild von %1x%2 ist kein Speicher zu bekommen (%3)</translation>
    </message>
    <message>
        <source>at %1x%2 the host application&apos;s fitting leaves the slide no pixels; give a larger --size</source>
        <translation>bei %1x%2 lässt die Einpassung der Host-Anwendung dem Dia keine Pixel; geben Sie eine größere --size an</translation>
    </message>
    <message>
        <source>the slide&apos;s drawing area is empty</source>
        <translation>die Zeichenfläche des Dias ist leer</translation>
    </message>
    <message>
        <source>the slide&apos;s own size %1x%2 is too large</source>
        <translation>die eigene Größe des Dias, %1x%2, ist zu groß</translation>
    </message>
    <message>
        <source>%1; give a smaller --size</source>
        <translation>%1; geben Sie eine kleinere --size an</translation>
    </message>
    <message>
        <source>the slide&apos;s own size %1x%2 is too large; give a smaller --size</source>
        <translation>die eigene Größe des Dias, %1x%2, ist zu groß; geben Sie eine kleinere --size an</translation>
    </message>
    <message>
        <source>not a slide</source>
        <translation>kein Dia</translation>
    </message>
    <message>
        <source>cannot draw into a %1x%2 picture</source>
        <translation>in ein Bild von %1x%2 kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>the bitmap&apos;s size %1x%2 is too large; give a smaller --size</source>
        <translation>die Größe des Bitmaps, %1x%2, ist zu groß; geben Sie eine kleinere --size an</translation>
    </message>
    <message>
        <source>Draws a slide file, or the slide or bitmap entry NAME of a slide library or image library, into an image file. The slide&apos;s whole extent, 0 to high X and 0 to high Y, is fitted into the picture with its proportions kept and centred. %1 A slide whose data end inside a record or without an end record, or whose header is not the one slide writers write, is drawn with a warning.</source>
        <translation>Zeichnet eine Diadatei oder den Dia- oder Bitmap-Eintrag NAME einer Diabibliothek oder Bildbibliothek in eine Bilddatei. Die ganze Ausdehnung des Dias, 0 bis höchstes X und 0 bis höchstes Y, wird mit gewahrten Proportionen und zentriert in das Bild eingepasst. %1 Ein Dia, dessen Daten innerhalb eines Datensatzes oder ohne Endedatensatz enden oder dessen Kopf nicht der ist, den Dia-Schreibprogramme schreiben, wird mit einer Warnung gezeichnet.</translation>
    </message>
    <message>
        <source>The image format, where OUT&apos;s suffix does not name it (default png for -o -).</source>
        <translation>Das Bildformat, wo die Endung von OUT es nicht nennt (Vorgabe png für -o -).</translation>
    </message>
    <message>
        <source>Picture size WIDTHxHEIGHT, each 1 to %1 and at most %2 pixels in all (default: the slide&apos;s high X and Y dot plus one; a bitmap&apos;s own size, scaled to fit when given).</source>
        <translation>Bildgröße BREITExHÖHE, jeweils 1 bis %1 und höchstens %2 Pixel insgesamt (Vorgabe: höchster X- und Y-Punkt des Dias plus eins; die eigene Größe eines Bitmaps, das eingepasst wird, wenn sie angegeben ist).</translation>
    </message>
    <message>
        <source>The entry of the library to draw.</source>
        <translation>Der zu zeichnende Eintrag der Bibliothek.</translation>
    </message>
    <message>
        <source>render: missing -o OUT (see dozuvoze render --help)</source>
        <translation>render: -o OUT fehlt (siehe dozuvoze render --help)</translation>
    </message>
    <message>
        <source>render: %1</source>
        <translation>render: %1</translation>
    </message>
    <message>
        <source>render: --size %1: not a picture size; give WIDTHxHEIGHT, each 1 to %2, at most %3 pixels in all</source>
        <translation>render: --size %1: keine Bildgröße; geben Sie BREITExHÖHE an, jeweils 1 bis %2, höchstens %3 Pixel insgesamt</translation>
    </message>
    <message>
        <source>unknown image format; use one of %1</source>
        <translation>unbekanntes Bildformat; verwenden Sie eines von %1</translation>
    </message>
    <message>
        <source>unknown image format &apos;%1&apos;; use one of %2, or give --format</source>
        <translation>unbekanntes Bildformat &apos;%1&apos;; verwenden Sie eines von %2 oder geben Sie --format an</translation>
    </message>
    <message>
        <source>render: --background transparent: the %1 format has no alpha channel; write one that has: %2</source>
        <translation>render: --background transparent: das Format %1 hat keinen Alphakanal; schreiben Sie eines, das einen hat: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>an entry&apos;s name, then what is wrong with it</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>metafile entries cannot be drawn</source>
        <translation>Metadatei-Einträge können nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>is a bitmap entry; only slides can be drawn this way</source>
        <translation>ist ein Bitmap-Eintrag; nur Dias lassen sich so zeichnen</translation>
    </message>
    <message>
        <source>cannot start the drawing of bitmaps</source>
        <translation>das Zeichnen von Bitmaps kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>the bitmap entry %1 does not decode as an image</source>
        <translation>der Bitmap-Eintrag %1 lässt sich nicht als Bild dekodieren</translation>
    </message>
    <message>
        <source>the slide&apos;s drawing area is empty (high X dot %1, high Y dot %2)</source>
        <translation>die Zeichenfläche des Dias ist leer (höchster X-Punkt %1, höchster Y-Punkt %2)</translation>
    </message>
    <message>
        <source>the slide cannot be drawn: its data stop at the offset or common-endpoint vector at byte %1 (cut inside it, or ending with it without an end record)</source>
        <translation>das Dia kann nicht gezeichnet werden: seine Daten enden beim Versatzvektor oder Vektor ab letztem Punkt bei Byte %1 (in ihm abgeschnitten oder mit ihm ohne Endedatensatz endend)</translation>
    </message>
    <message>
        <source>not a slide: its byte-order test number is wrong</source>
        <translation>kein Dia: seine Prüfzahl der Bytereihenfolge ist falsch</translation>
    </message>
    <message>
        <source>the header is not a level-2 slide header as slide writers write it: &quot;%1&quot;, type %2, level %3 instead of &quot;AutoCAD Slide\r\n^Z\0&quot;, type 86, level 2; drawn as its data say</source>
        <translation>der Kopf ist kein Diakopf der Stufe 2, wie ihn Dia-Schreibprogramme schreiben: &quot;%1&quot;, Typ %2, Stufe %3 statt &quot;AutoCAD Slide\r\n^Z\0&quot;, Typ 86, Stufe 2; gezeichnet, wie es seine Daten sagen</translation>
    </message>
    <message>
        <source>the slide is cut short: its %1 bytes end inside a record, whose missing fields were taken as 0</source>
        <translation>das Dia ist abgeschnitten: seine %1 Bytes enden innerhalb eines Datensatzes, dessen fehlende Felder als 0 genommen wurden</translation>
    </message>
    <message>
        <source>the slide is cut short: its %1 bytes end one byte into a record</source>
        <translation>das Dia ist abgeschnitten: seine %1 Bytes enden ein Byte in einem Datensatz</translation>
    </message>
    <message>
        <source>the slide may be cut short: its %1 bytes end without an end record</source>
        <translation>das Dia ist vielleicht abgeschnitten: seine %1 Bytes enden ohne Endedatensatz</translation>
    </message>
    <message>
        <source>is an image library; create replaces slide libraries only</source>
        <translation>ist eine Bildbibliothek; create ersetzt nur Diabibliotheken</translation>
    </message>
    <message>
        <source>is a slide, not a slide library; give the library to write first</source>
        <translation>ist ein Dia, keine Diabibliothek; geben Sie die zu schreibende Bibliothek zuerst an</translation>
    </message>
    <message>
        <source>is an empty file, not a slide library; create replaces slide libraries only</source>
        <translation>ist eine leere Datei, keine Diabibliothek; create ersetzt nur Diabibliotheken</translation>
    </message>
    <message numerus="yes">
        <source>is a file of %n byte(s) that is neither a slide library, an image library nor a slide; create replaces slide libraries only</source>
        <translation>
            <numerusform>ist eine Datei von %n Byte, die weder eine Diabibliothek noch eine Bildbibliothek noch ein Dia ist; create ersetzt nur Diabibliotheken</numerusform>
            <numerusform>ist eine Datei von %n Bytes, die weder eine Diabibliothek noch eine Bildbibliothek noch ein Dia ist; create ersetzt nur Diabibliotheken</numerusform>
        </translation>
    </message>
    <message>
        <source>is a slide library, not a slide; a slide library holds slide files</source>
        <translation>ist eine Diabibliothek, kein Dia; eine Diabibliothek enthält Diadateien</translation>
    </message>
    <message>
        <source>is an image library, not a slide; a slide library holds slide files</source>
        <translation>ist eine Bildbibliothek, kein Dia; eine Diabibliothek enthält Diadateien</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>keine solche Datei</translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation>ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>cannot open it</source>
        <translation>kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>changed while it was being read</source>
        <translation>hat sich geändert, während sie gelesen wurde</translation>
    </message>
    <message>
        <source>its file name gives an empty slide name</source>
        <translation>ihr Dateiname ergibt einen leeren Dianamen</translation>
    </message>
    <message>
        <source>gives the slide name %1 of %2 bytes; a slide name has at most %3 bytes</source>
        <translation>ergibt den Dianamen %1 von %2 Bytes; ein Dianame hat höchstens %3 Bytes</translation>
    </message>
    <message>
        <source>gives the slide name %1, as %2 does already</source>
        <translation>ergibt den Dianamen %1, wie schon %2</translation>
    </message>
    <message>
        <source>the slides add up to 4 GiB or more, too much for a slide library</source>
        <translation>die Dias ergeben zusammen 4 GiB oder mehr, zu viel für eine Diabibliothek</translation>
    </message>
    <message>
        <source>cannot be stored in a slide library</source>
        <translation>kann nicht in einer Diabibliothek gespeichert werden</translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>changed while the library was being written; nothing was written</source>
        <translation>hat sich geändert, während die Bibliothek geschrieben wurde; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>Builds a slide library from slide files. Each slide is stored unchanged under its file name without the suffix, in upper case.</source>
        <translation>Erstellt eine Diabibliothek aus Diadateien. Jedes Dia wird unverändert unter seinem Dateinamen ohne Endung in Großbuchstaben gespeichert.</translation>
    </message>
    <message>
        <source>The slide library to write: a new file, an existing slide library to replace, a device, or - for standard output.</source>
        <translation>Die zu schreibende Diabibliothek: eine neue Datei, eine bestehende Diabibliothek, die ersetzt wird, ein Gerät oder - für die Standardausgabe.</translation>
    </message>
    <message>
        <source>The slide files, in library order.</source>
        <translation>Die Diadateien, in der Reihenfolge der Bibliothek.</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n slide(s), %2 bytes</source>
        <translation>
            <numerusform>%1: %n Dia, %2 Bytes</numerusform>
            <numerusform>%1: %n Dias, %2 Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>Writes the entry NAME of a slide library or image library to OUT exactly as it is stored: a slide with its header, a bitmap or metafile as its file.</source>
        <translation>Schreibt den Eintrag NAME einer Diabibliothek oder Bildbibliothek genau so nach OUT, wie er gespeichert ist: ein Dia mit seinem Kopf, ein Bitmap oder eine Metadatei als deren Datei.</translation>
    </message>
    <message>
        <source>The file to write; - writes standard output.</source>
        <translation>Die zu schreibende Datei; - schreibt auf die Standardausgabe.</translation>
    </message>
    <message>
        <source>The entry to write out.</source>
        <translation>Der auszuschreibende Eintrag.</translation>
    </message>
    <message>
        <source>extract: missing -o OUT (see dozuvoze extract --help)</source>
        <translation>extract: -o OUT fehlt (siehe dozuvoze extract --help)</translation>
    </message>
    <message>
        <source>its directory %1 does not exist</source>
        <translation>ihr Verzeichnis %1 existiert nicht</translation>
    </message>
    <message>
        <source>%1 is not a directory</source>
        <translation>%1 ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>no file can be made in its directory %1: %2</source>
        <translation>in ihrem Verzeichnis %1 kann keine Datei angelegt werden: %2</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Argumente:</translation>
    </message>
    <message>
        <source>Usage: dozuvoze %1</source>
        <translation>Aufruf: dozuvoze %1</translation>
    </message>
    <message>
        <source>an input/output operation on it failed</source>
        <translation>ein Ein-/Ausgabevorgang darauf schlug fehl</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Diese Hilfe zeigen.</translation>
    </message>
    <message>
        <source>%1: %2 (see dozuvoze %1 --help)</source>
        <translation>%1: %2 (siehe dozuvoze %1 --help)</translation>
    </message>
    <message>
        <source>%1: missing arguments (see dozuvoze %1 --help)</source>
        <translation>%1: Argumente fehlen (siehe dozuvoze %1 --help)</translation>
    </message>
    <message>
        <source>%1: too many arguments (see dozuvoze %1 --help)</source>
        <translation>%1: zu viele Argumente (siehe dozuvoze %1 --help)</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>unknown options %1</source>
        <translation>unbekannte Optionen %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 nimmt keinen Wert</translation>
    </message>
    <message>
        <source>standard output is the input %1 itself</source>
        <translation>die Standardausgabe ist die Eingabe %1 selbst</translation>
    </message>
    <message>
        <source>no file name given</source>
        <translation>kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>cannot look at it: %1</source>
        <translation>kann nicht untersucht werden: %1</translation>
    </message>
    <message>
        <source>is a symbolic link to a missing file</source>
        <translation>ist ein symbolischer Link auf eine fehlende Datei</translation>
    </message>
    <message>
        <source>is a socket, which cannot be written like a file</source>
        <translation>ist ein Socket, der sich nicht wie eine Datei schreiben lässt</translation>
    </message>
    <message>
        <source>is also an input of this command; it is not written over</source>
        <translation>ist auch eine Eingabe dieses Befehls; sie wird nicht überschrieben</translation>
    </message>
    <message>
        <source>is the same file as the input %1; it is not written over</source>
        <translation>ist dieselbe Datei wie die Eingabe %1; sie wird nicht überschrieben</translation>
    </message>
    <message>
        <source>cannot write: cannot make a file beside it: %1</source>
        <translation>kann nicht geschrieben werden: daneben kann keine Datei angelegt werden: %1</translation>
    </message>
    <message>
        <source>cannot write: no free name for a file beside it</source>
        <translation>kann nicht geschrieben werden: kein freier Name für eine Datei daneben</translation>
    </message>
    <message>
        <source>cannot write: it went away: %1</source>
        <translation>kann nicht geschrieben werden: sie ist verschwunden: %1</translation>
    </message>
    <message>
        <source>cannot write: cannot give the new file the old one&apos;s mode: %1</source>
        <translation>kann nicht geschrieben werden: die neue Datei kann die Zugriffsrechte der alten nicht erhalten: %1</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>auf die Standardausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>cannot put the new file in place: %1</source>
        <translation>die neue Datei kann nicht an ihren Platz gestellt werden: %1</translation>
    </message>
    <message>
        <source>cannot read what was made: %1</source>
        <translation>das Erzeugte kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>is not writable: %1</source>
        <translation>ist nicht beschreibbar: %1</translation>
    </message>
    <message>
        <source>another process kept it locked for %1 seconds while changing it; nothing was changed, try again</source>
        <translation>ein anderer Prozess hielt sie %1 Sekunden lang für eine Änderung gesperrt; nichts wurde geändert, versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>cannot write the image: %1</source>
        <translation>das Bild kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>the data run past the end of the file</source>
        <translation>die Daten reichen über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>cannot seek: %1</source>
        <translation>die Position kann nicht gesetzt werden: %1</translation>
    </message>
    <message>
        <source>%1, and none of %2, %3 and %4 is beside it or on the search path</source>
        <translation>%1, und keine von %2, %3 und %4 liegt daneben oder auf dem Suchpfad</translation>
    </message>
    <message>
        <source>%1, and neither %2 nor %3 is beside it or on the search path</source>
        <translation>%1, und weder %2 noch %3 liegt daneben oder auf dem Suchpfad</translation>
    </message>
    <message>
        <source>A directory where LIBRARY.slb and LIBRARY.SLB are looked for when LIBRARY does not open; repeatable, searched in order before the directories of DOZUVOZE_SEARCH_PATH.</source>
        <translation>Ein Verzeichnis, in dem LIBRARY.slb und LIBRARY.SLB gesucht werden, wenn LIBRARY sich nicht öffnen lässt; wiederholbar, der Reihe nach vor den Verzeichnissen von DOZUVOZE_SEARCH_PATH durchsucht.</translation>
    </message>
    <message>
        <source>draw every picture of libraries as thumbnails in a grid (PNG or PDF)</source>
        <translation>alle Bilder von Bibliotheken als Miniaturen in einem Raster zeichnen (PNG oder PDF)</translation>
    </message>
    <message>
        <source>write every entry of libraries into a file of its own</source>
        <translation>jeden Eintrag von Bibliotheken in eine eigene Datei schreiben</translation>
    </message>
    <message>
        <source>the slide %1</source>
        <translation>das Dia %1</translation>
    </message>
    <message>
        <source>the entry %1</source>
        <translation>der Eintrag %1</translation>
    </message>
    <message>
        <source>%1 is written as %2, a safe file name</source>
        <translation>%1 wird als %2 geschrieben, ein sicherer Dateiname</translation>
    </message>
    <message>
        <source>%1 would be written as %2, like %3 of %4; it is written as %5</source>
        <translation>%1 würde als %2 geschrieben, wie %3 aus %4; es wird als %5 geschrieben</translation>
    </message>
    <message>
        <source>its type code %1 is none of bitmap, metafile and slide</source>
        <translation>sein Typcode %1 ist weder bitmap noch metafile noch slide</translation>
    </message>
    <message>
        <source>Writes every entry of slide libraries and image libraries, and the slide files given, into a file of its own in DIR, named after the entry. Slides are drawn in the format asked for, bitmaps are written as PNG with their own pixels, metafiles as their bytes (.wmf). Names are made safe as file names, and an entry whose file name another one has already gets a number; both are reported. The work is spread over all cores. An entry that cannot be written is reported and the others are still written; the exit code is then 1. %1</source>
        <translation>Schreibt jeden Eintrag von Diabibliotheken und Bildbibliotheken und die angegebenen Diadateien in eine eigene Datei in DIR, benannt nach dem Eintrag. Dias werden im verlangten Format gezeichnet, Bitmaps als PNG mit ihren eigenen Pixeln geschrieben, Metadateien als ihre Bytes (.wmf). Namen werden zu sicheren Dateinamen gemacht, und ein Eintrag, dessen Dateiname schon ein anderer hat, bekommt eine Nummer; beides wird gemeldet. Die Arbeit wird auf alle Kerne verteilt. Ein Eintrag, der sich nicht schreiben lässt, wird gemeldet, und die anderen werden trotzdem geschrieben; der Exit-Code ist dann 1. %1</translation>
    </message>
    <message>
        <source>The directory to write into; made when it does not exist.</source>
        <translation>Das Verzeichnis, in das geschrieben wird; es wird angelegt, wenn es nicht existiert.</translation>
    </message>
    <message>
        <source>What slides are written as: %1 (default png).</source>
        <translation>Als was Dias geschrieben werden: %1 (Vorgabe png).</translation>
    </message>
    <message>
        <source>Picture size WIDTHxHEIGHT of every slide, fitted with its proportions kept (default: each slide&apos;s high X and Y dot plus one).</source>
        <translation>Bildgröße BREITExHÖHE jedes Dias, mit gewahrten Proportionen eingepasst (Vorgabe: höchster X- und Y-Punkt jedes Dias plus eins).</translation>
    </message>
    <message>
        <source>Entries written at the same time (default: one per core this process may use).</source>
        <translation>Gleichzeitig geschriebene Einträge (Vorgabe: einer pro Kern, den dieser Prozess nutzen darf).</translation>
    </message>
    <message>
        <source>Slide libraries, image libraries and slide files.</source>
        <translation>Diabibliotheken, Bildbibliotheken und Diadateien.</translation>
    </message>
    <message>
        <source>export: missing -o DIR (see dozuvoze export --help)</source>
        <translation>export: -o DIR fehlt (siehe dozuvoze export --help)</translation>
    </message>
    <message>
        <source>export: --format %1: unknown export format; use one of %2</source>
        <translation>export: --format %1: unbekanntes Exportformat; verwenden Sie eines von %2</translation>
    </message>
    <message>
        <source>export: %1</source>
        <translation>export: %1</translation>
    </message>
    <message>
        <source>export: --background transparent: the %1 format has no transparency</source>
        <translation>export: --background transparent: das Format %1 kennt keine Transparenz</translation>
    </message>
    <message>
        <source>export: --size %1: not a picture size; give WIDTHxHEIGHT, each 1 to %2, at most %3 pixels in all</source>
        <translation>export: --size %1: keine Bildgröße; geben Sie BREITExHÖHE an, jeweils 1 bis %2, höchstens %3 Pixel insgesamt</translation>
    </message>
    <message>
        <source>export: --jobs %1: not a number of jobs; give 1 to %2</source>
        <translation>export: --jobs %1: keine Zahl von Aufträgen; geben Sie 1 bis %2 an</translation>
    </message>
    <message>
        <source>export: -o -: export writes files into a directory; standard output cannot hold them</source>
        <translation>export: -o -: export schreibt Dateien in ein Verzeichnis; die Standardausgabe kann sie nicht aufnehmen</translation>
    </message>
    <message>
        <source>is not a directory</source>
        <translation>ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>cannot make the directory</source>
        <translation>das Verzeichnis kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>%1 of %2 entries written to %3 (%4 renamed, %5 failed)</source>
        <translation>%1 von %2 Einträgen nach %3 geschrieben (%4 umbenannt, %5 fehlgeschlagen)</translation>
    </message>
    <message>
        <source>it starts past the end of the file</source>
        <translation>er beginnt hinter dem Dateiende</translation>
    </message>
    <message>
        <source>the next entry starts before it</source>
        <translation>der nächste Eintrag beginnt vor ihm</translation>
    </message>
    <message>
        <source>its data run past the end of the file</source>
        <translation>seine Daten reichen über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>it is shorter than a slide header</source>
        <translation>er ist kürzer als ein Diakopf</translation>
    </message>
    <message>
        <source>the directory has no end entry; the %1 whole entries before the end of the file are taken</source>
        <translation>das Verzeichnis hat keinen Endeeintrag; die %1 ganzen Einträge vor dem Dateiende werden genommen</translation>
    </message>
    <message>
        <source>not a regular file; libraries and slides are read from files</source>
        <translation>keine gewöhnliche Datei; Bibliotheken und Dias werden aus Dateien gelesen</translation>
    </message>
    <message>
        <source>neither a library nor a slide (%1)</source>
        <translation>weder eine Bibliothek noch ein Dia (%1)</translation>
    </message>
    <message>
        <source>too large for a bitmap the tool can decode (%1 bytes)</source>
        <translation>zu groß für ein Bitmap, das das Werkzeug dekodieren kann (%1 Bytes)</translation>
    </message>
    <message>
        <source>the bitmap claims %1x%2 pixels, more than the tool draws (%3 on a side, %4 in all)</source>
        <translation>das Bitmap gibt %1x%2 Pixel an, mehr als das Werkzeug zeichnet (%3 je Seite, %4 insgesamt)</translation>
    </message>
    <message>
        <source>the bitmap does not decode as an image</source>
        <translation>das Bitmap lässt sich nicht als Bild dekodieren</translation>
    </message>
    <message>
        <source>cannot allocate a %1x%2 picture</source>
        <translation>für ein Bild von %1x%2 ist kein Speicher zu bekommen</translation>
    </message>
    <message>
        <source>at %1x%2 the host application&apos;s fitting leaves the slide no pixels</source>
        <translation>bei %1x%2 lässt die Einpassung der Host-Anwendung dem Dia keine Pixel</translation>
    </message>
    <message>
        <source>the slide cannot be drawn</source>
        <translation>das Dia kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>beschädigt</translation>
    </message>
    <message>
        <source>metafile</source>
        <translation>Metadatei</translation>
    </message>
    <message>
        <source>unknown type %1</source>
        <translation>unbekannter Typ %1</translation>
    </message>
    <message>
        <source>not an image</source>
        <translation>kein Bild</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>zu groß</translation>
    </message>
    <message>
        <source>cannot allocate its thumbnail</source>
        <translation>für seine Miniatur ist kein Speicher zu bekommen</translation>
    </message>
    <message>
        <source>cannot be drawn</source>
        <translation>kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>%1; shown as a placeholder</source>
        <translation>%1; als Platzhalter gezeigt</translation>
    </message>
    <message>
        <source>the entry %1: %2; shown as a placeholder</source>
        <translation>der Eintrag %1: %2; als Platzhalter gezeigt</translation>
    </message>
    <message>
        <source>a sheet of %1 entries in %2 columns would be %3x%4 pixels, more than a picture may be (%5 pixels on a side, %6 in all); write a PDF, which takes one page per screenful, or give a smaller --cell or other --columns</source>
        <translation>ein Bogen mit %1 Einträgen in %2 Spalten wäre %3x%4 Pixel groß, größer als ein Bild sein darf (%5 Pixel je Seite, %6 insgesamt); schreiben Sie ein PDF, das eine Seite pro Bildschirmvoll nimmt, oder geben Sie eine kleinere --cell oder andere --columns an</translation>
    </message>
    <message>
        <source>a page of %1 columns would be %2x%3 points, more than a PDF page may be (%4 on a side); give a smaller --cell or fewer --columns</source>
        <translation>eine Seite mit %1 Spalten wäre %2x%3 Punkt groß, größer als eine PDF-Seite sein darf (%4 je Seite); geben Sie eine kleinere --cell oder weniger --columns an</translation>
    </message>
    <message>
        <source>cannot write a PDF</source>
        <translation>ein PDF kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Draws every slide of slide libraries, every bitmap and slide of image libraries, and the slide files given, as thumbnails in a grid with each name underneath. A PNG (or other image) holds the whole grid in one picture; a PDF gets one page per screenful, so that a library of any size fits. Slides are drawn whole, fitted with their proportions kept and centred; bitmaps are scaled to fit. %1 Metafiles and entries that cannot be drawn are shown as labelled placeholders, the latter with a warning.</source>
        <translation>Zeichnet jedes Dia von Diabibliotheken, jedes Bitmap und Dia von Bildbibliotheken und die angegebenen Diadateien als Miniaturen in einem Raster, jede mit ihrem Namen darunter. Ein PNG (oder anderes Bild) fasst das ganze Raster in einem Bild; ein PDF bekommt eine Seite pro Bildschirmvoll, damit eine Bibliothek jeder Größe hineinpasst. Dias werden ganz gezeichnet, mit gewahrten Proportionen eingepasst und zentriert; Bitmaps werden passend skaliert. %1 Metadateien und Einträge, die sich nicht zeichnen lassen, erscheinen als beschriftete Platzhalter, letztere mit einer Warnung.</translation>
    </message>
    <message>
        <source>The sheet to write: a .pdf, or an image whose suffix names its format (png, ...). - writes a PNG to standard output.</source>
        <translation>Der zu schreibende Bogen: eine .pdf oder ein Bild, dessen Endung sein Format nennt (png, ...). - schreibt ein PNG auf die Standardausgabe.</translation>
    </message>
    <message>
        <source>The sheet&apos;s format, pdf or an image format, where OUT&apos;s suffix does not name it (default png for -o -).</source>
        <translation>Das Format des Bogens, pdf oder ein Bildformat, wo die Endung von OUT es nicht nennt (Vorgabe png für -o -).</translation>
    </message>
    <message>
        <source>Thumbnails in a row, 1 to %1 (default 6).</source>
        <translation>Miniaturen in einer Reihe, 1 bis %1 (Vorgabe 6).</translation>
    </message>
    <message>
        <source>Thumbnail size WIDTHxHEIGHT, each %1 to %2 (default 160x120).</source>
        <translation>Größe der Miniaturen BREITExHÖHE, jeweils %1 bis %2 (Vorgabe 160x120).</translation>
    </message>
    <message>
        <source>Slide libraries, image libraries and slide files, in sheet order.</source>
        <translation>Diabibliotheken, Bildbibliotheken und Diadateien, in der Reihenfolge des Bogens.</translation>
    </message>
    <message>
        <source>sheet: missing -o OUT (see dozuvoze sheet --help)</source>
        <translation>sheet: -o OUT fehlt (siehe dozuvoze sheet --help)</translation>
    </message>
    <message>
        <source>sheet: %1</source>
        <translation>sheet: %1</translation>
    </message>
    <message>
        <source>sheet: --background %1: a sheet is drawn on white; give the colour the thumbnails are drawn on</source>
        <translation>sheet: --background %1: ein Bogen wird auf Weiß gezeichnet; geben Sie die Farbe an, auf der die Miniaturen gezeichnet werden</translation>
    </message>
    <message>
        <source>sheet: --columns %1: not a number of columns; give 1 to %2</source>
        <translation>sheet: --columns %1: keine Zahl von Spalten; geben Sie 1 bis %2 an</translation>
    </message>
    <message>
        <source>sheet: --cell %1: not a thumbnail size; give WIDTHxHEIGHT, each %2 to %3</source>
        <translation>sheet: --cell %1: keine Miniaturgröße; geben Sie BREITExHÖHE an, jeweils %2 bis %3</translation>
    </message>
    <message>
        <source>sheet: --format %1: unknown sheet format; use pdf or one of %2</source>
        <translation>sheet: --format %1: unbekanntes Bogenformat; verwenden Sie pdf oder eines von %2</translation>
    </message>
    <message>
        <source>unknown sheet format &apos;%1&apos;; use pdf or one of %2, or give --format</source>
        <translation>unbekanntes Bogenformat &apos;%1&apos;; verwenden Sie pdf oder eines von %2 oder geben Sie --format an</translation>
    </message>
    <message>
        <source>nothing to show: the inputs hold no entries</source>
        <translation>nichts zu zeigen: die Eingaben enthalten keine Einträge</translation>
    </message>
    <message>
        <source>cannot start the drawing of text</source>
        <translation>das Zeichnen von Text kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>no font is installed, so the names are not shown; install one (such as DejaVu Sans)</source>
        <translation>es ist keine Schrift installiert, darum werden die Namen nicht gezeigt; installieren Sie eine (etwa DejaVu Sans)</translation>
    </message>
    <message>
        <source>The file to write; its suffix names the format (png, ppm, bmp, jpg, ..., or svg, pdf, dxf for vectors). - writes standard output.</source>
        <translation>Die zu schreibende Datei; ihre Endung nennt das Format (png, ppm, bmp, jpg, ... oder svg, pdf, dxf für Vektoren). - schreibt auf die Standardausgabe.</translation>
    </message>
    <message>
        <source>%1, and the vector formats svg, pdf, dxf</source>
        <translation>%1 sowie die Vektorformate svg, pdf, dxf</translation>
    </message>
    <message>
        <source>a bitmap entry holds no vectors to write as %1; write it as an image such as png</source>
        <translation>ein Bitmap-Eintrag enthält keine Vektoren, die sich als %1 schreiben ließen; schreiben Sie ihn als Bild, etwa als png</translation>
    </message>
    <message>
        <source>--size does not apply to DXF, which is drawn in slide units</source>
        <translation>--size gilt nicht für DXF, das in Diaeinheiten gezeichnet wird</translation>
    </message>
    <message>
        <source>cannot write the %1 file: %2</source>
        <translation>die %1-Datei kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the slide cannot be written as %1</source>
        <translation>das Dia kann nicht als %1 geschrieben werden</translation>
    </message>
    <message>
        <source>true (default): the slide&apos;s true shape, from the aspect ratio in its header; square: slide units as square, as the host application draws them.</source>
        <translation>true (Vorgabe): die wahre Form des Dias, nach dem Seitenverhältnis in seinem Kopf; square: Dia-Einheiten als Quadrate, wie die Host-Anwendung sie zeichnet.</translation>
    </message>
    <message>
        <source>--aspect %1: give true or square</source>
        <translation>--aspect %1: true oder square angeben</translation>
    </message>
    <message>
        <source>zlib's compression level for PNG: %1 (stored, fastest) to %2 (smallest, slowest), default %3. Other formats do not use it.</source>
        <translation>Die Kompressionsstufe von zlib für PNG: %1 (unkomprimiert, am schnellsten) bis %2 (am kleinsten, am langsamsten), Vorgabe %3. Andere Formate verwenden sie nicht.</translation>
    </message>
    <message>
        <source>--png-level %1: not a compression level; give %2 to %3</source>
        <translation>--png-level %1: keine Kompressionsstufe; geben Sie %2 bis %3 an</translation>
    </message>
    <message>
        <source>--aspect %1: --host-view draws slide units as square, as the host application does</source>
        <translation>--aspect %1: --host-view zeichnet Dia-Einheiten als Quadrate, wie die Host-Anwendung</translation>
    </message>
    <message>
        <source>Slides keep their true shape: the aspect ratio in a slide&apos;s header is the width by the height of the screen area it was made on, so one slide unit is aspect x high Y / high X as wide as it is high (1 on square pixels; 1.0977 for a slide of 573 by 413 made at 1.523). The slide&apos;s own size keeps its height, high Y + 1, and scales its width to round(high X x that) + 1, as netpbm&apos;s sldtoppm -adjust does; SVG and PDF pages take that size, and DXF scales x by it. An aspect that makes no sense (0, negative, not a number, or units more than 4 times as wide as high or as narrow) is ignored with a warning. --aspect square draws slide units as square, as the host application and --host-view do.</source>
        <translation>Dias behalten ihre wahre Form: das Seitenverhältnis im Kopf eines Dias ist die Breite durch die Höhe der Bildschirmfläche, auf der es entstand, und so ist eine Dia-Einheit Seitenverhältnis x höchster Y-Punkt / höchster X-Punkt so breit wie hoch (1 auf quadratischen Pixeln; 1,0977 für ein Dia von 573 mal 413, entstanden bei 1,523). Die eigene Größe des Dias behält seine Höhe, höchster Y-Punkt + 1, und skaliert seine Breite auf round(höchster X-Punkt x das) + 1, wie es sldtoppm -adjust aus netpbm tut; SVG- und PDF-Seiten nehmen diese Größe an, und DXF skaliert x damit. Ein Seitenverhältnis ohne Sinn (0, negativ, keine Zahl, oder Einheiten mehr als 4-mal so breit wie hoch oder so schmal) wird mit einer Warnung übergangen. --aspect square zeichnet Dia-Einheiten als Quadrate, wie die Host-Anwendung und --host-view.</translation>
    </message>
    <message>
        <source>pixel aspect</source>
        <translation>Pixelverhältnis</translation>
    </message>
    <message>
        <source>%1: the old format, a 34-byte header without a test number</source>
        <translation>%1: das alte Format, ein 34-Byte-Kopf ohne Prüfzahl</translation>
    </message>
    <message>
        <source>%1, told from the header&apos;s values</source>
        <translation>%1, aus den Werten des Kopfes erkannt</translation>
    </message>
    <message>
        <source>%1 makes no sense; drawn with square units</source>
        <translation>%1 ergibt keinen Sinn; mit quadratischen Einheiten gezeichnet</translation>
    </message>
    <message numerus="yes">
        <source>not a whole slide: %n byte(s), shorter than the 34-byte header of an old-format (level 1) slide</source>
        <translation>
            <numerusform>kein ganzes Dia: %n Byte, kürzer als der 34-Byte-Kopf eines Dias im alten Format (Stufe 1)</numerusform>
            <numerusform>kein ganzes Dia: %n Bytes, kürzer als der 34-Byte-Kopf eines Dias im alten Format (Stufe 1)</numerusform>
        </translation>
    </message>
    <message>
        <source>a slide header of a kind not known: type %1, level %2, byte-order test number 0x%3 (a level-2 slide has 0x1234 or 0x3412; an old-format slide has type 56 and level 1)</source>
        <translation>ein Dia-Kopf unbekannter Art: Typ %1, Stufe %2, Prüfzahl der Bytereihenfolge 0x%3 (ein Dia der Stufe 2 hat 0x1234 oder 0x3412; ein Dia im alten Format hat Typ 56 und Stufe 1)</translation>
    </message>
    <message>
        <source>not a slide: byte-order test number 0x%1, expected 0x1234 or 0x3412, and not an old-format slide either</source>
        <translation>kein Dia: Prüfzahl der Bytereihenfolge 0x%1, erwartet 0x1234 oder 0x3412, und auch kein Dia im alten Format</translation>
    </message>
    <message>
        <source>the header&apos;s aspect ratio %1 makes no sense (slide units %2 times as wide as high); drawn with square units</source>
        <translation>das Seitenverhältnis %1 im Kopf ergibt keinen Sinn (Dia-Einheiten %2-mal so breit wie hoch); mit quadratischen Einheiten gezeichnet</translation>
    </message>
    <message>
        <source>%1 (slide units %1 times as wide as high), drawn %2x%3 in true shape</source>
        <translation>%1 (Dia-Einheiten %1-mal so breit wie hoch), in wahrer Form %2x%3 gezeichnet</translation>
    </message>
    <message>
        <source>draw the thumbnail of a slide or library that file managers show</source>
        <translation>die Miniatur eines Dias oder einer Bibliothek zeichnen, die Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Draws the thumbnail a file manager shows, as a PNG whose longer side is SIZE pixels: a slide whole, with its proportions kept; a slide library or image library as a small sheet of its first entries. The picture is drawn at that size, so that thin lines stay sharp. An existing OUT is written into, not replaced, so that a caller that keeps it open reads the picture (the desktop&apos;s thumbnailer entry runs this command).</source>
        <translation>Zeichnet die Miniatur, die ein Dateimanager zeigt, als PNG, dessen längere Seite SIZE Pixel misst: ein Dia ganz, mit gewahrten Proportionen; eine Diabibliothek oder Bildbibliothek als kleiner Bogen ihrer ersten Einträge. Das Bild wird in dieser Größe gezeichnet, damit dünne Linien scharf bleiben. In ein vorhandenes OUT wird hineingeschrieben, es wird nicht ersetzt, damit ein Aufrufer, der es offen hält, das Bild liest (der Miniatureintrag des Desktops ruft diesen Befehl auf).</translation>
    </message>
    <message>
        <source>The slide file or library to show.</source>
        <translation>Die Diadatei oder Bibliothek, die gezeigt wird.</translation>
    </message>
    <message>
        <source>The PNG file to write; - writes standard output.</source>
        <translation>Die PNG-Datei, die geschrieben wird; - schreibt auf die Standardausgabe.</translation>
    </message>
    <message>
        <source>The thumbnail&apos;s longer side in pixels, 1 to %1.</source>
        <translation>Die längere Seite der Miniatur in Pixeln, 1 bis %1.</translation>
    </message>
    <message>
        <source>thumbnail: %1: not a thumbnail size; give 1 to %2</source>
        <translation>thumbnail: %1: keine Miniaturgröße; 1 bis %2 angeben</translation>
    </message>
    <message>
        <source>a thumbnail is 1 to %1 pixels on a side, not %2</source>
        <translation>eine Miniatur hat 1 bis %1 Pixel je Seite, nicht %2</translation>
    </message>
    <message>
        <source>a file stands at its backup path %1: it may be a copy someone keeps or another program&apos;s backup in use, so it was left alone and nothing was changed; move it away, or remove it if it is not needed</source>
        <translation>am Pfad ihrer Sicherungsdatei %1 liegt eine Datei: sie kann eine Kopie sein, die jemand aufbewahrt, oder die gerade benutzte Sicherung eines anderen Programms; sie wurde daher nicht angetastet und nichts wurde geändert; verschieben Sie sie, oder entfernen Sie sie, wenn sie nicht gebraucht wird</translation>
    </message>
    <message>
        <source>its backup path %1 is another name of this library itself (a hard link), so no backup can be made there; nothing was changed; remove that name (the library keeps its content) or give the library another name</source>
        <translation>der Pfad ihrer Sicherungsdatei %1 ist ein weiterer Name dieser Bibliothek selbst (ein harter Link), dort kann also keine Sicherung angelegt werden; nichts wurde geändert; entfernen Sie diesen Namen (die Bibliothek behält ihren Inhalt) oder geben Sie der Bibliothek einen anderen Namen</translation>
    </message>
    <message>
        <source>its backup file %1 was in use for %2 seconds by a change of another library whose backup has the same name; nothing was changed, try again</source>
        <translation>ihre Sicherungsdatei %1 war %2 Sekunden lang von einer Änderung einer anderen Bibliothek mit gleichnamiger Sicherung belegt; nichts wurde geändert, versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>not a regular file; a library written into a device is made from files only</source>
        <translation>keine reguläre Datei; eine Bibliothek, die in ein Gerät geschrieben wird, entsteht nur aus Dateien</translation>
    </message>
    <message>
        <source>too large to be a slide (%1 bytes); a slide is read with a length below 2 GiB</source>
        <translation>zu groß für ein Dia (%1 Bytes); ein Dia wird mit einer Länge unter 2 GiB gelesen</translation>
    </message>
    <message>
        <source>too large to be a slide: more than %1 bytes</source>
        <translation>zu groß für ein Dia: mehr als %1 Bytes</translation>
    </message>
    <message>
        <source>standard output: cannot write: %1</source>
        <translation>Standardausgabe: kann nicht schreiben: %1</translation>
    </message>
    <message>
        <source>cannot write: it was replaced while the output was made; nothing was written</source>
        <translation>kann nicht schreiben: es wurde ersetzt, während die Ausgabe entstand; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>cannot write through the symbolic link: %1</source>
        <translation>kann nicht durch den symbolischen Link schreiben: %1</translation>
    </message>
    <message>
        <source>is a symbolic link of another user in a shared folder; it is not followed</source>
        <translation>ist ein symbolischer Link eines anderen Benutzers in einem gemeinsamen Ordner; ihm wird nicht gefolgt</translation>
    </message>
    <message>
        <source>changed while it was being read: it ended early</source>
        <translation>hat sich beim Lesen geändert: sie endete zu früh</translation>
    </message>
    <message>
        <source>too large: more than %1 bytes</source>
        <translation>zu groß: mehr als %1 Bytes</translation>
    </message>
    <message>
        <source>cannot read standard input: %1</source>
        <translation>kann die Standardeingabe nicht lesen: %1</translation>
    </message>
    <message>
        <source>cannot keep a copy of it: %1</source>
        <translation>kann keine Kopie davon anlegen: %1</translation>
    </message>
    <message>
        <source>cannot make the directory: %1</source>
        <translation>das Verzeichnis kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[Optionen]</translation>
    </message>
    <message>
        <source>%1: -o needs a file name, not an empty one (see dozuvoze %1 --help)</source>
        <translation>%1: -o braucht einen Dateinamen, keinen leeren (siehe dozuvoze %1 --help)</translation>
    </message>
    <message>
        <source>unknown option %1 (a file whose name starts with a dash can be given as ./%1)</source>
        <translation>unbekannte Option %1 (eine Datei, deren Name mit einem Bindestrich beginnt, kann als ./%1 angegeben werden)</translation>
    </message>
    <message>
        <source>add a bitmap, metafile or slide to an image library, or a slide to a slide library</source>
        <translation>ein Bitmap, eine Metadatei oder ein Dia zu einer Bildbibliothek hinzufügen oder ein Dia zu einer Diabibliothek</translation>
    </message>
    <message>
        <source>remove an entry from an image library or slide library</source>
        <translation>einen Eintrag aus einer Bildbibliothek oder Diabibliothek entfernen</translation>
    </message>
    <message>
        <source>give an entry of an image library or slide library another name</source>
        <translation>einem Eintrag einer Bildbibliothek oder Diabibliothek einen anderen Namen geben</translation>
    </message>
    <message>
        <source>write a slide as text, one record a line</source>
        <translation>ein Dia als Text schreiben, einen Datensatz je Zeile</translation>
    </message>
    <message>
        <source>make a slide from its text</source>
        <translation>ein Dia aus seinem Text machen</translation>
    </message>
    <message>
        <source>Adds FILE, unchanged, as the entry NAME at the end of an image library or a slide library (told by content). An image library needs --type and is changed through a backup file beside it; a slide library holds slides only, with names of 1 to 31 bytes. LIBRARY is taken as given, never looked for on a search path: a change goes to the file named.</source>
        <translation>Fügt FILE unverändert als Eintrag NAME am Ende einer Bildbibliothek oder Diabibliothek (nach dem Inhalt erkannt) hinzu. Eine Bildbibliothek braucht --type und wird über eine Sicherungsdatei daneben geändert; eine Diabibliothek enthält nur Dias, mit Namen von 1 bis 31 Bytes. LIBRARY wird genommen, wie angegeben, nie auf einem Suchpfad gesucht: eine Änderung geht an die genannte Datei.</translation>
    </message>
    <message>
        <source>Make a new library holding this entry when LIBRARY does not exist: a slide library when LIBRARY ends in .slb, an image library otherwise.</source>
        <translation>Eine neue Bibliothek mit diesem Eintrag anlegen, wenn LIBRARY nicht existiert: eine Diabibliothek, wenn LIBRARY auf .slb endet, sonst eine Bildbibliothek.</translation>
    </message>
    <message>
        <source>Put FILE in place of the data of the entry NAME, which keeps its name and place.</source>
        <translation>FILE an die Stelle der Daten des Eintrags NAME setzen, der seinen Namen und Platz behält.</translation>
    </message>
    <message>
        <source>The image library or slide library.</source>
        <translation>Die Bildbibliothek oder Diabibliothek.</translation>
    </message>
    <message>
        <source>The new entry&apos;s name, 1 to 255 bytes (1 to 31 in a slide library).</source>
        <translation>Der Name des neuen Eintrags, 1 bis 255 Bytes (1 bis 31 in einer Diabibliothek).</translation>
    </message>
    <message>
        <source>is a slide library; it holds slides only (--type %1)</source>
        <translation>ist eine Diabibliothek; sie enthält nur Dias (--type %1)</translation>
    </message>
    <message>
        <source>no such file; --replace changes an entry of a library that exists</source>
        <translation>keine solche Datei; --replace ändert einen Eintrag einer vorhandenen Bibliothek</translation>
    </message>
    <message>
        <source>Removes the entry NAME and its data from an image library (letter case counts), through a backup file beside it, or from a slide library (letter case ignored). LIBRARY is taken as given, never looked for on a search path: a change goes to the file named.</source>
        <translation>Entfernt den Eintrag NAME und seine Daten aus einer Bildbibliothek (Groß- und Kleinschreibung zählt), über eine Sicherungsdatei daneben, oder aus einer Diabibliothek (Groß- und Kleinschreibung egal). LIBRARY wird genommen, wie angegeben, nie auf einem Suchpfad gesucht: eine Änderung geht an die genannte Datei.</translation>
    </message>
    <message>
        <source>the entry name %1 holds characters that a library name cannot hold</source>
        <translation>der Eintragsname %1 enthält Zeichen, die ein Bibliotheksname nicht enthalten kann</translation>
    </message>
    <message>
        <source>the entry name %1 is longer than %2 bytes; a slide library&apos;s names are 1 to %2 bytes</source>
        <translation>der Eintragsname %1 ist länger als %2 Bytes; die Namen einer Diabibliothek haben 1 bis %2 Bytes</translation>
    </message>
    <message>
        <source>not a slide library any more; nothing was changed</source>
        <translation>keine Diabibliothek mehr; nichts wurde geändert</translation>
    </message>
    <message>
        <source>its directory has no end entry; such a library is only read, never changed</source>
        <translation>ihr Verzeichnis hat keinen Endeeintrag; eine solche Bibliothek wird nur gelesen, nie geändert</translation>
    </message>
    <message>
        <source>its directory is not one that can be changed</source>
        <translation>ihr Verzeichnis ist keines, das sich ändern lässt</translation>
    </message>
    <message>
        <source>the library would reach 4 GiB; nothing was changed</source>
        <translation>die Bibliothek erreichte 4 GiB; nichts wurde geändert</translation>
    </message>
    <message>
        <source>%1: a new slide library holding the slide %2</source>
        <translation>%1: neue Diabibliothek mit dem Dia %2</translation>
    </message>
    <message>
        <source>neither a slide library nor an image library could be read in it</source>
        <translation>darin ließ sich weder eine Diabibliothek noch eine Bildbibliothek lesen</translation>
    </message>
    <message>
        <source>no such file; give --create to make a new slide library</source>
        <translation>keine solche Datei; geben Sie --create an, um eine neue Diabibliothek anzulegen</translation>
    </message>
    <message>
        <source>another program made this file meanwhile, and it is not a slide library</source>
        <translation>ein anderes Programm hat diese Datei inzwischen angelegt, und sie ist keine Diabibliothek</translation>
    </message>
    <message>
        <source>Gives the entry OLD of a slide library or image library the name NEW; its data and place stay. A slide library finds OLD ignoring letter case, an image library only as spelt. NEW must differ, ignoring letter case, from every other entry&apos;s name. LIBRARY is taken as given, never looked for on a search path.</source>
        <translation>Gibt dem Eintrag OLD einer Diabibliothek oder Bildbibliothek den Namen NEW; seine Daten und sein Platz bleiben. Eine Diabibliothek findet OLD ohne Rücksicht auf Groß- und Kleinschreibung, eine Bildbibliothek nur genau so geschrieben. NEW muss sich, ohne Rücksicht auf Groß- und Kleinschreibung, vom Namen jedes anderen Eintrags unterscheiden. LIBRARY wird genommen, wie angegeben, nie auf einem Suchpfad gesucht.</translation>
    </message>
    <message>
        <source>The slide library or image library.</source>
        <translation>Die Diabibliothek oder Bildbibliothek.</translation>
    </message>
    <message>
        <source>The entry to rename.</source>
        <translation>Der umzubenennende Eintrag.</translation>
    </message>
    <message>
        <source>Its new name: 1 to 31 bytes in a slide library, 1 to 255 in an image library.</source>
        <translation>Sein neuer Name: 1 bis 31 Bytes in einer Diabibliothek, 1 bis 255 in einer Bildbibliothek.</translation>
    </message>
    <message numerus="yes">
        <source>%n number(s)</source>
        <translation>
            <numerusform>%n Zahl</numerusform>
            <numerusform>%n Zahlen</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 to %2 numbers</source>
        <translation>%1 bis %2 Zahlen</translation>
    </message>
    <message>
        <source>line %1: expected &quot;slide-text 1&quot;, the first line of a slide as text</source>
        <translation>Zeile %1: erwartet wurde &quot;slide-text 1&quot;, die erste Zeile eines Dias als Text</translation>
    </message>
    <message>
        <source>line %1: unknown word %2; expected a header field, records, or a record</source>
        <translation>Zeile %1: unbekanntes Wort %2; erwartet wurde ein Kopffeld, records oder ein Datensatz</translation>
    </message>
    <message>
        <source>line %1: %2 takes %3</source>
        <translation>Zeile %1: %2 nimmt %3</translation>
    </message>
    <message>
        <source>line %1: %2 is little or big, not %3</source>
        <translation>Zeile %1: %2 ist little oder big, nicht %3</translation>
    </message>
    <message>
        <source>line %1: %2 of %3 is not a number from %4 to %5</source>
        <translation>Zeile %1: %2 in %3 ist keine Zahl von %4 bis %5</translation>
    </message>
    <message>
        <source>line %1: expected the identification as a quoted text of 17 bytes</source>
        <translation>Zeile %1: erwartet wurde die Kennung als Text von 17 Bytes in Anführungszeichen</translation>
    </message>
    <message>
        <source>line %1: %2 is given twice</source>
        <translation>Zeile %1: %2 ist zweimal angegeben</translation>
    </message>
    <message>
        <source>line %1: %2 belongs to the header, before records</source>
        <translation>Zeile %1: %2 gehört in den Kopf, vor records</translation>
    </message>
    <message>
        <source>line %1: the record %2 comes before the line records</source>
        <translation>Zeile %1: der Datensatz %2 steht vor der Zeile records</translation>
    </message>
    <message>
        <source>line %1: expected the line records and the records after the header</source>
        <translation>Zeile %1: erwartet wurden die Zeile records und die Datensätze nach dem Kopf</translation>
    </message>
    <message>
        <source>line %1: the header lacks %2</source>
        <translation>Zeile %1: dem Kopf fehlt %2</translation>
    </message>
    <message>
        <source>line %1: %2 does not belong to the header of the format given</source>
        <translation>Zeile %1: %2 gehört nicht zum Kopf des angegebenen Formats</translation>
    </message>
    <message>
        <source>line %1: longer than %2 bytes, longer than any line of a slide as text</source>
        <translation>Zeile %1: länger als %2 Bytes, länger als jede Zeile eines Dias als Text</translation>
    </message>
    <message>
        <source>line %1: byte %2 is a NUL byte: this is not text</source>
        <translation>Zeile %1: Byte %2 ist ein NUL-Byte: das ist kein Text</translation>
    </message>
    <message>
        <source>line %1: byte %2 (0x%3) is not UTF-8: this is not text</source>
        <translation>Zeile %1: Byte %2 (0x%3) ist kein UTF-8: das ist kein Text</translation>
    </message>
    <message>
        <source>line %1: cannot read the text: %2</source>
        <translation>Zeile %1: der Text kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>line %1: the slide would pass %2 bytes, the most a slide made from text holds</source>
        <translation>Zeile %1: das Dia würde größer als %2 Bytes, die Höchstgröße eines Dias aus Text</translation>
    </message>
    <message>
        <source>line %1: the header makes no slide that readers take: %2</source>
        <translation>Zeile %1: der Kopf ergibt kein Dia, das Leser annehmen: %2</translation>
    </message>
    <message>
        <source>cannot start the drawing of an SVG drawing</source>
        <translation>das Zeichnen einer SVG-Zeichnung kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>not an SVG drawing that Qt Svg can read</source>
        <translation>keine SVG-Zeichnung, die Qt Svg lesen kann</translation>
    </message>
    <message>
        <source>the drawing is %1x%2; a slide is 2 to %3 on a side</source>
        <translation>die Zeichnung ist %1x%2 groß; ein Dia hat 2 bis %3 je Seite</translation>
    </message>
    <message>
        <source>%1 (give --size)</source>
        <translation>%1 (geben Sie --size an)</translation>
    </message>
    <message>
        <source>a slide is 2 to %1 on a side</source>
        <translation>ein Dia hat 2 bis %1 je Seite</translation>
    </message>
    <message>
        <source>the SVG drawing is larger than %1 MB</source>
        <translation>die SVG-Zeichnung ist größer als %1 MB</translation>
    </message>
    <message>
        <source>not an SVG drawing: line %1: %2</source>
        <translation>keine SVG-Zeichnung: Zeile %1: %2</translation>
    </message>
    <message>
        <source>the SVG drawing nests elements deeper than %1</source>
        <translation>die SVG-Zeichnung schachtelt Elemente tiefer als %1</translation>
    </message>
    <message>
        <source>the SVG drawing has more than %1 elements (each &lt;use&gt; counted as what it repeats)</source>
        <translation>die SVG-Zeichnung hat mehr als %1 Elemente (jedes &lt;use&gt; gezählt als das, was es wiederholt)</translation>
    </message>
    <message>
        <source>a &lt;use&gt; of the SVG drawing repeats itself</source>
        <translation>ein &lt;use&gt; der SVG-Zeichnung wiederholt sich selbst</translation>
    </message>
    <message>
        <source>the drawing gives more than %1 MB of slide records</source>
        <translation>die Zeichnung ergibt mehr als %1 MB Diadatensätze</translation>
    </message>
    <message numerus="yes">
        <source>the drawing takes more than %n second(s) to paint</source>
        <translation>
            <numerusform>das Zeichnen der Zeichnung dauert länger als %n Sekunde</numerusform>
            <numerusform>das Zeichnen der Zeichnung dauert länger als %n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>this dozuvoze was built without Qt Svg, so it cannot draw SVG drawings</source>
        <translation>dieses dozuvoze wurde ohne Qt Svg gebaut und kann darum keine SVG-Zeichnungen zeichnen</translation>
    </message>
    <message>
        <source>cannot draw SVG drawings: their module %1 is not installed (looked for %2)</source>
        <translation>kann keine SVG-Zeichnungen zeichnen: ihr Modul %1 ist nicht installiert (gesucht als %2)</translation>
    </message>
    <message>
        <source>cannot draw SVG drawings: their module %1 does not load: %2</source>
        <translation>kann keine SVG-Zeichnungen zeichnen: ihr Modul %1 lässt sich nicht laden: %2</translation>
    </message>
    <message>
        <source>cannot draw SVG drawings: %1 is not their module</source>
        <translation>kann keine SVG-Zeichnungen zeichnen: %1 ist nicht ihr Modul</translation>
    </message>
    <message>
        <source>Writes a slide as text: the header&apos;s fields, then every record on a line of its own, in keywords and decimal numbers, so that slides can be compared with diff and edited. dozuvoze compose makes the text the same slide again, byte for byte.</source>
        <translation>Schreibt ein Dia als Text: die Felder des Kopfes, dann jeden Datensatz in einer eigenen Zeile, in Schlüsselwörtern und Dezimalzahlen, sodass sich Dias mit diff vergleichen und bearbeiten lassen. dozuvoze compose macht aus dem Text wieder dasselbe Dia, Byte für Byte.</translation>
    </message>
    <message>
        <source>The text file to write; - (the default) writes standard output.</source>
        <translation>Die zu schreibende Textdatei; - (die Vorgabe) schreibt auf die Standardausgabe.</translation>
    </message>
    <message>
        <source>A slide file, or a library with NAME.</source>
        <translation>Eine Diadatei oder eine Bibliothek mit NAME.</translation>
    </message>
    <message>
        <source>The slide of the library to write.</source>
        <translation>Das zu schreibende Dia der Bibliothek.</translation>
    </message>
    <message>
        <source>Makes a slide from its text as dozuvoze dump writes it, or from an SVG drawing (told by content): lines and curves become vectors, filled shapes and wide strokes fill records, colours the nearest of the slide colours 1 to 255. A mistake in the text is reported with its line number, and nothing is written.</source>
        <translation>Macht ein Dia aus seinem Text, wie dozuvoze dump ihn schreibt, oder aus einer SVG-Zeichnung (nach dem Inhalt erkannt): Linien und Kurven werden Vektoren, gefüllte Formen und breite Striche Füllungsdatensätze, Farben die nächste der Diafarben 1 bis 255. Ein Fehler im Text wird mit seiner Zeilennummer gemeldet, und nichts wird geschrieben.</translation>
    </message>
    <message>
        <source>The slide file to write; - writes standard output.</source>
        <translation>Die zu schreibende Diadatei; - schreibt auf die Standardausgabe.</translation>
    </message>
    <message>
        <source>The slide&apos;s size for an SVG drawing, WIDTHxHEIGHT, each 2 to %1 (default: the drawing&apos;s own size).</source>
        <translation>Die Größe des Dias für eine SVG-Zeichnung, BREITExHÖHE, jeweils 2 bis %1 (Vorgabe: die eigene Größe der Zeichnung).</translation>
    </message>
    <message>
        <source>The slide as text, or an SVG drawing.</source>
        <translation>Das Dia als Text oder eine SVG-Zeichnung.</translation>
    </message>
    <message>
        <source>compose: missing -o OUT (see dozuvoze compose --help)</source>
        <translation>compose: -o OUT fehlt (siehe dozuvoze compose --help)</translation>
    </message>
    <message>
        <source>compose: --size %1: give WIDTHxHEIGHT, each 2 to %2</source>
        <translation>compose: --size %1: geben Sie BREITExHÖHE an, jeweils 2 bis %2</translation>
    </message>
    <message>
        <source>not a regular file; --replace reads the new data from a file</source>
        <translation>keine reguläre Datei; --replace liest die neuen Daten aus einer Datei</translation>
    </message>
    <message>
        <source>no slides given; a slide library holds one or more</source>
        <translation>keine Dias angegeben; eine Diabibliothek enthält ein oder mehrere Dias</translation>
    </message>
    <message>
        <source>the slide library is not open for writing</source>
        <translation>die Diabibliothek ist nicht zum Schreiben geöffnet</translation>
    </message>
    <message>
        <source>the entry %1 is damaged: it does not lie whole in the file after the one before it; such a library is only read, never changed</source>
        <translation>der Eintrag %1 ist beschädigt: er liegt nicht ganz in der Datei hinter dem vor ihm; eine solche Bibliothek wird nur gelesen, nie geändert</translation>
    </message>
    <message>
        <source>the new entry would make its data reach 4 GiB; nothing was changed</source>
        <translation>mit dem neuen Eintrag erreichten ihre Daten 4 GiB; nichts wurde geändert</translation>
    </message>
    <message>
        <source>not a slide: it does not begin with a slide header</source>
        <translation>kein Dia: sie beginnt nicht mit einem Diakopf</translation>
    </message>
    <message>
        <source>cannot keep the entry&apos;s former bytes: %1; nothing was changed</source>
        <translation>die bisherigen Bytes des Eintrags können nicht aufbewahrt werden: %1; nichts wurde geändert</translation>
    </message>
    <message>
        <source>the entry is no longer as expected: another program changed it; nothing was changed</source>
        <translation>der Eintrag ist nicht mehr wie erwartet: ein anderes Programm hat ihn geändert; nichts wurde geändert</translation>
    </message>
    <message>
        <source>the entry %1 is no longer as expected: another program changed it; nothing was changed</source>
        <translation>der Eintrag %1 ist nicht mehr wie erwartet: ein anderes Programm hat ihn geändert; nichts wurde geändert</translation>
    </message>
    <message>
        <source>the entry %1 is gone: another program removed or renamed it; nothing was changed</source>
        <translation>der Eintrag %1 ist nicht mehr da: ein anderes Programm hat ihn entfernt oder umbenannt; nichts wurde geändert</translation>
    </message>
    <message>
        <source>another program gave an entry the name %1; nothing was changed</source>
        <translation>ein anderes Programm hat einem Eintrag den Namen %1 gegeben; nichts wurde geändert</translation>
    </message>
    <message>
        <source>the name is taken by another entry</source>
        <translation>der Name gehört schon einem anderen Eintrag</translation>
    </message>
    <message>
        <source>no entry carries the name</source>
        <translation>kein Eintrag trägt den Namen</translation>
    </message>
    <message>
        <source>its header gives version %1; the writers change version 1 only</source>
        <translation>ihr Kopf nennt Version %1; geändert wird nur Version 1</translation>
    </message>
    <message>
        <source>no library was given</source>
        <translation>keine Bibliothek angegeben</translation>
    </message>
    <message>
        <source>the entry name %1 cannot be stored: a slide library&apos;s names are 1 to %2 bytes of its 8-bit encoding</source>
        <translation>der Eintragsname %1 kann nicht gespeichert werden: die Namen einer Diabibliothek sind 1 bis %2 Bytes in ihrer 8-Bit-Kodierung</translation>
    </message>
    <message>
        <source>the entry name cannot be stored: it is longer than %1 characters</source>
        <translation>der Eintragsname kann nicht gespeichert werden: er ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>the entry type %1 is none of bitmap (0), metafile (1) and slide (2)</source>
        <translation>der Eintragstyp %1 ist weder Bitmap (0) noch Metadatei (1) noch Dia (2)</translation>
    </message>
    <message>
        <source>the entry %1 is a slide, not a bitmap</source>
        <translation>der Eintrag %1 ist ein Dia, kein Bitmap</translation>
    </message>
    <message>
        <source>the entry %1 is a metafile, not a bitmap</source>
        <translation>der Eintrag %1 ist eine Metadatei, kein Bitmap</translation>
    </message>
    <message>
        <source>no entry name given</source>
        <translation>kein Eintragsname angegeben</translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>an old-format (level 1) slide, where only level-2 slides are read</source>
        <translation>ein Dia im alten Format (Stufe 1), wo nur Dias der Stufe 2 gelesen werden</translation>
    </message>
    <message>
        <source>the slide&apos;s data end inside a vector; it cannot be drawn</source>
        <translation>die Daten des Dias enden mitten in einem Vektor; es kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>there is no background to sample: give the background colour</source>
        <translation>es gibt keinen Hintergrund, dessen Farbe genommen werden kann: geben Sie die Hintergrundfarbe an</translation>
    </message>
    <message>
        <source>the picture or painter cannot be drawn on</source>
        <translation>auf das Bild oder mit dem Painter kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>the device is not open for writing</source>
        <translation>das Gerät ist nicht zum Schreiben geöffnet</translation>
    </message>
</context>
</TS>
