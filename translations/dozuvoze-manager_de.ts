<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Manager</name>
    <message>
        <source>damaged</source>
        <translation>beschädigt</translation>
    </message>
    <message>
        <source>metafile</source>
        <translation>Metadatei</translation>
    </message>
    <message>
        <source>drawing…</source>
        <translation>wird gezeichnet …</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Problems of the file</source>
        <translation>Probleme der Datei</translation>
    </message>
    <message>
        <source>Filter by name</source>
        <translation>Nach Namen filtern</translation>
    </message>
    <message>
        <source>Thumbnail size</source>
        <translation>Größe der Vorschaubilder</translation>
    </message>
    <message>
        <source>Slide information</source>
        <translation>Angaben zum Dia</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Opened read-only: the file may not be written.</source>
        <translation>Schreibgeschützt geöffnet: Die Datei darf nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: %2</source>
        <translation>%1 kann nicht angezeigt werden: %2</translation>
    </message>
    <message>
        <source>The library holds no entries.</source>
        <translation>Die Bibliothek enthält keine Einträge.</translation>
    </message>
    <message>
        <source>Select an entry to view it.</source>
        <translation>Wählen Sie einen Eintrag, um ihn anzuzeigen.</translation>
    </message>
    <message>
        <source>The entry %1 is damaged: %2</source>
        <translation>Der Eintrag %1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>The bitmap %1 cannot be shown: %2</source>
        <translation>Die Rastergrafik %1 kann nicht angezeigt werden: %2</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Bitmap, %2 x %3 pixels&lt;/p&gt;</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Rastergrafik, %2 × %3 Pixel&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Metafiles are not drawn.</source>
        <translation>Metadateien werden nicht gezeichnet.</translation>
    </message>
    <message>
        <source>An entry of an unknown type.</source>
        <translation>Ein Eintrag unbekannten Typs.</translation>
    </message>
    <message>
        <source>The slide %1 cannot be read: %2</source>
        <translation>Das Dia %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>No entry is selected.</source>
        <translation>Kein Eintrag ist ausgewählt.</translation>
    </message>
    <message>
        <source>The last entry of a library cannot be deleted here.</source>
        <translation>Der letzte Eintrag einer Bibliothek kann hier nicht gelöscht werden.</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n entry(s)</source>
        <translation>
            <numerusform>%n Eintrag löschen</numerusform>
            <numerusform>%n Einträge löschen</numerusform>
        </translation>
    </message>
    <message>
        <source>its content could not be kept for undo</source>
        <translation>sein Inhalt konnte für das Rückgängigmachen nicht aufbewahrt werden</translation>
    </message>
    <message>
        <source>The library is read-only.</source>
        <translation>Die Bibliothek ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>A slide file has no entries to change.</source>
        <translation>Eine Diadatei hat keine Einträge, die sich ändern ließen.</translation>
    </message>
    <message>
        <source>The file is not a library.</source>
        <translation>Die Datei ist keine Bibliothek.</translation>
    </message>
    <message>
        <source>Add %1</source>
        <translation>%1 hinzufügen</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 löschen</translation>
    </message>
    <message>
        <source>Select one entry only.</source>
        <translation>Wählen Sie nur einen Eintrag aus.</translation>
    </message>
    <message>
        <source>%1 is back, but at the end of the library: %2</source>
        <translation>%1 ist wieder da, aber am Ende der Bibliothek: %2</translation>
    </message>
    <message>
        <source>%1 was not undone: %2</source>
        <translation>%1 wurde nicht rückgängig gemacht: %2</translation>
    </message>
    <message>
        <source>%1 was not redone: %2</source>
        <translation>%1 wurde nicht wiederhergestellt: %2</translation>
    </message>
    <message>
        <source>Replace %1</source>
        <translation>%1 ersetzen</translation>
    </message>
    <message>
        <source>Rename %1 to %2</source>
        <translation>%1 in %2 umbenennen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>New name of %1:</source>
        <translation>Neuer Name für %1:</translation>
    </message>
    <message>
        <source>not a slide</source>
        <translation>kein Dia</translation>
    </message>
    <message>
        <source>a bitmap cannot be written as %1</source>
        <translation>eine Rastergrafik kann nicht als %1 geschrieben werden</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the slide cannot be drawn</source>
        <translation>das Dia kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>cannot write %1 as %2</source>
        <translation>%1 kann nicht als %2 geschrieben werden</translation>
    </message>
    <message>
        <source>the printer cannot be started</source>
        <translation>der Drucker kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>the printer refused a new page</source>
        <translation>der Drucker hat eine neue Seite abgelehnt</translation>
    </message>
    <message>
        <source>no slide is selected</source>
        <translation>kein Dia ist ausgewählt</translation>
    </message>
    <message>
        <source>slide</source>
        <translation>Dia</translation>
    </message>
    <message>
        <source>bitmap</source>
        <translation>Rastergrafik</translation>
    </message>
    <message>
        <source>unknown type %1</source>
        <translation>unbekannter Typ %1</translation>
    </message>
    <message numerus="yes">
        <source>%1: %2, %n byte(s)</source>
        <translation>
            <numerusform>%1: %2, %n Byte</numerusform>
            <numerusform>%1: %2, %n Byte</numerusform>
        </translation>
    </message>
    <message>
        <source>damaged: %1</source>
        <translation>beschädigt: %1</translation>
    </message>
    <message>
        <source>Browse, view and change slides, slide libraries and image libraries.</source>
        <translation>Dias, Diabibliotheken und Bildbibliotheken durchsehen, anzeigen und ändern.</translation>
    </message>
    <message>
        <source>Slide files and libraries to open.</source>
        <translation>Zu öffnende Diadateien und Bibliotheken.</translation>
    </message>
    <message>
        <source>Slides and libraries (*.sld *.SLD *.slb *.SLB *.lib *.LIB *.ilb *.ILB);;All files (*)</source>
        <translation>Dias und Bibliotheken (*.sld *.SLD *.slb *.SLB *.lib *.LIB *.ilb *.ILB);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>DoZuvoze Manager</source>
        <translation>DoZuvoze-Verwaltung</translation>
    </message>
    <message>
        <source>Opened files</source>
        <translation>Geöffnete Dateien</translation>
    </message>
    <message>
        <source>Slide coordinates under the cursor</source>
        <translation>Diakoordinaten unter dem Mauszeiger</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Vergrößerung</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>Ö&amp;ffnen …</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Export Selection…</source>
        <translation>Auswahl &amp;exportieren …</translation>
    </message>
    <message>
        <source>&amp;Print to PDF…</source>
        <translation>Als PDF &amp;drucken …</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Add Files…</source>
        <translation>Dateien &amp;hinzufügen …</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Re&amp;name…</source>
        <translation>&amp;Umbenennen …</translation>
    </message>
    <message>
        <source>Re&amp;place…</source>
        <translation>&amp;Ersetzen …</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Fit to Window</source>
        <translation>An &amp;Fenster anpassen</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>&amp;Host View</source>
        <translation>&amp;Hostansicht</translation>
    </message>
    <message>
        <source>Draw as the host application draws: its fitting and colour 0 as black</source>
        <translation>Zeichnen wie die Hostanwendung: mit ihrer Einpassung und Farbe 0 als Schwarz</translation>
    </message>
    <message>
        <source>&amp;True Shape</source>
        <translation>&amp;Wahre Form</translation>
    </message>
    <message>
        <source>Draw slide units as wide as the slide&apos;s header says its screen&apos;s pixels were</source>
        <translation>Dia-Einheiten so breit zeichnen, wie der Kopf des Dias die Pixel seines Bildschirms angibt</translation>
    </message>
    <message>
        <source>&amp;Square Units</source>
        <translation>&amp;Quadratische Einheiten</translation>
    </message>
    <message>
        <source>Draw slide units as wide as they are high</source>
        <translation>Dia-Einheiten als Quadrate zeichnen, so breit wie hoch</translation>
    </message>
    <message>
        <source>&amp;Background Colour…</source>
        <translation>&amp;Hintergrundfarbe …</translation>
    </message>
    <message>
        <source>No library is open.</source>
        <translation>Keine Bibliothek ist geöffnet.</translation>
    </message>
    <message>
        <source>%1 (read-only) – DoZuvoze Manager</source>
        <translation>%1 (schreibgeschützt) – DoZuvoze-Verwaltung</translation>
    </message>
    <message>
        <source>%1 – DoZuvoze Manager</source>
        <translation>%1 – DoZuvoze-Verwaltung</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Export %1</source>
        <translation>%1 exportieren</translation>
    </message>
    <message numerus="yes">
        <source>Export %n entry(s)</source>
        <translation>
            <numerusform>%n Eintrag exportieren</numerusform>
            <numerusform>%n Einträge exportieren</numerusform>
        </translation>
    </message>
    <message>
        <source>PNG (*.png);;SVG (*.svg);;PDF (*.pdf);;DXF (*.dxf)</source>
        <translation>PNG (*.png);;SVG (*.svg);;PDF (*.pdf);;DXF (*.dxf)</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n entry(s).</source>
        <translation>
            <numerusform>%n Eintrag exportiert.</numerusform>
            <numerusform>%n Einträge exportiert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Print to PDF</source>
        <translation>Als PDF drucken</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Background Colour</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message numerus="yes">
        <source>neither a slide nor a library: only %n byte(s), fewer than a slide header</source>
        <translation>
            <numerusform>weder ein Dia noch eine Bibliothek: nur %n Byte, weniger als ein Diakopf</numerusform>
            <numerusform>weder ein Dia noch eine Bibliothek: nur %n Byte, weniger als ein Diakopf</numerusform>
        </translation>
    </message>
    <message>
        <source>neither a slide nor a library: no library signature, and the slide test number is 0x%1</source>
        <translation>weder ein Dia noch eine Bibliothek: keine Bibliothekskennung, und die Prüfzahl des Dias ist 0x%1</translation>
    </message>
    <message>
        <source>the slide&apos;s drawing area is empty (high X dot %1, high Y dot %2)</source>
        <translation>die Zeichenfläche des Dias ist leer (größter X-Punkt %1, größter Y-Punkt %2)</translation>
    </message>
    <message>
        <source>the slide&apos;s data end inside a vector at byte %1; it cannot be drawn</source>
        <translation>die Daten des Dias enden in einem Vektor bei Byte %1; es kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>its data run past the end of the file</source>
        <translation>seine Daten reichen über das Ende der Datei hinaus</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>its type %1 is none the library knows</source>
        <translation>seinen Typ %1 kennt die Bibliothek nicht</translation>
    </message>
    <message>
        <source>the image library&apos;s count is %1: it holds no entries</source>
        <translation>die Anzahl der Bildbibliothek ist %1: sie enthält keine Einträge</translation>
    </message>
    <message>
        <source>the directory claims %1 entries, but the file holds only %2</source>
        <translation>das Verzeichnis nennt %1 Einträge, die Datei enthält aber nur %2</translation>
    </message>
    <message>
        <source>the directory has no end entry; the %1 whole entries before the end of the file are shown</source>
        <translation>das Verzeichnis hat keinen Endeintrag; die %1 ganzen Einträge vor dem Dateiende werden gezeigt</translation>
    </message>
    <message numerus="yes">
        <source>%n entry(s) damaged</source>
        <translation>
            <numerusform>%n Eintrag beschädigt</numerusform>
            <numerusform>%n Einträge beschädigt</numerusform>
        </translation>
    </message>
    <message>
        <source>Slide</source>
        <translation>Dia</translation>
    </message>
    <message>
        <source>Slide library</source>
        <translation>Diabibliothek</translation>
    </message>
    <message>
        <source>Image library</source>
        <translation>Bildbibliothek</translation>
    </message>
    <message>
        <source>Unreadable file</source>
        <translation>Unlesbare Datei</translation>
    </message>
    <message>
        <source>no such entry</source>
        <translation>kein solcher Eintrag</translation>
    </message>
    <message>
        <source>too large to be a slide (%1 bytes)</source>
        <translation>zu groß für ein Dia (%1 Byte)</translation>
    </message>
    <message>
        <source>the library cannot be read: %1</source>
        <translation>die Bibliothek kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>too large (%1 bytes)</source>
        <translation>zu groß (%1 Byte)</translation>
    </message>
    <message>
        <source>the bitmap claims %1x%2 pixels, more than the manager decodes</source>
        <translation>die Rastergrafik gibt %1×%2 Pixel an, mehr als die Verwaltung dekodiert</translation>
    </message>
    <message>
        <source>the bitmap does not decode as an image</source>
        <translation>die Rastergrafik lässt sich nicht als Bild dekodieren</translation>
    </message>
    <message>
        <source>metafiles are not drawn</source>
        <translation>Metadateien werden nicht gezeichnet</translation>
    </message>
    <message>
        <source>end record at byte %1</source>
        <translation>Endsatz bei Byte %1</translation>
    </message>
    <message>
        <source>no end record: the data run out</source>
        <translation>kein Endsatz: die Daten gehen zu Ende</translation>
    </message>
    <message>
        <source>cut short inside a vector at byte %1: not drawable</source>
        <translation>mitten in einem Vektor bei Byte %1 abgeschnitten: nicht zeichenbar</translation>
    </message>
    <message>
        <source>not walked</source>
        <translation>nicht durchlaufen</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Kopf</translation>
    </message>
    <message>
        <source>old format (level 1), a 34-byte header</source>
        <translation>altes Format (Stufe 1), ein Kopf von 34 Bytes</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>level 2, as slide writers write it</source>
        <translation>Stufe 2, wie Diaschreiber ihn schreiben</translation>
    </message>
    <message>
        <source>not the usual level-2 header</source>
        <translation>nicht der übliche Kopf der Stufe 2</translation>
    </message>
    <message>
        <source>Byte order</source>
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
        <source>High X, Y dot</source>
        <translation>Größter X-, Y-Punkt</translation>
    </message>
    <message>
        <source>Aspect ratio</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <source>Hardware fill</source>
        <translation>Hardwarefüllung</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Byte</numerusform>
        </translation>
    </message>
    <message>
        <source>Vectors</source>
        <translation>Vektoren</translation>
    </message>
    <message>
        <source>Offset vectors</source>
        <translation>Versatzvektoren</translation>
    </message>
    <message>
        <source>Common-endpoint vectors</source>
        <translation>Vektoren mit gemeinsamem Endpunkt</translation>
    </message>
    <message>
        <source>Fill polygons</source>
        <translation>Füllpolygone</translation>
    </message>
    <message>
        <source>Colour records</source>
        <translation>Farbsätze</translation>
    </message>
    <message>
        <source>Skipped words</source>
        <translation>Übersprungene Wörter</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Data end</source>
        <translation>Datenende</translation>
    </message>
    <message>
        <source>cannot open it: %1</source>
        <translation>sie lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>neither a slide, nor a bitmap, nor a placeable metafile</source>
        <translation>weder ein Dia noch eine Rastergrafik noch eine platzierbare Metadatei</translation>
    </message>
    <message>
        <source>Slide view</source>
        <translation>Diaansicht</translation>
    </message>
    <message>
        <source>x %1, y %2</source>
        <translation>x %1, y %2</translation>
    </message>
    <message>
        <source>Problems of the entry</source>
        <translation>Probleme des Eintrags</translation>
    </message>
    <message>
        <source>Shows the entries whose names hold the text, or, with * or ?, match it whole, ignoring letter case. Escape clears it.</source>
        <translation>Zeigt die Einträge, deren Namen den Text enthalten oder, mit * oder ?, ganz auf ihn passen, ohne Unterschied von Groß- und Kleinschreibung. Escape leert das Feld.</translation>
    </message>
    <message>
        <source>no temporary folder can be made: %1</source>
        <translation>es lässt sich kein temporärer Ordner anlegen: %1</translation>
    </message>
    <message>
        <source>no temporary folder can be made</source>
        <translation>es lässt sich kein temporärer Ordner anlegen</translation>
    </message>
    <message>
        <source>%1: another entry of this name is written already</source>
        <translation>%1: ein anderer Eintrag dieses Namens ist schon geschrieben</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 cannot be drawn: %2</source>
        <translation>%1 kann nicht gezeichnet werden: %2</translation>
    </message>
    <message numerus="yes">
        <source>Add %n entry(s)</source>
        <translation>
            <numerusform>%n Eintrag hinzufügen</numerusform>
            <numerusform>%n Einträge hinzufügen</numerusform>
        </translation>
    </message>
    <message>
        <source>not everything was written</source>
        <translation>es wurde nicht alles geschrieben</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>&amp;New Slide Library…</source>
        <translation>&amp;Neue Dia-Bibliothek…</translation>
    </message>
    <message>
        <source>Write a new slide library of slide files</source>
        <translation>Eine neue Dia-Bibliothek aus Dia-Dateien schreiben</translation>
    </message>
    <message>
        <source>Export as &amp;Slide…</source>
        <translation>Als &amp;Dia exportieren…</translation>
    </message>
    <message>
        <source>Copy &amp;to Library</source>
        <translation>In &amp;Bibliothek kopieren</translation>
    </message>
    <message>
        <source>F&amp;ull View</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message>
        <source>Show the slide over the whole window; Escape returns</source>
        <translation>Das Dia über das ganze Fenster zeigen; Escape kehrt zurück</translation>
    </message>
    <message>
        <source>Leave Full View</source>
        <translation>Vollbild verlassen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;About DoZuvoze Manager</source>
        <translation>Ü&amp;ber DoZuvoze Manager</translation>
    </message>
    <message>
        <source>Main Toolbar</source>
        <translation>Hauptwerkzeugleiste</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Slides for the New Library</source>
        <translation>Dias für die neue Bibliothek</translation>
    </message>
    <message>
        <source>Slides (*.sld *.SLD);;All files (*)</source>
        <translation>Dias (*.sld *.SLD);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>New Slide Library</source>
        <translation>Neue Dia-Bibliothek</translation>
    </message>
    <message>
        <source>untitled.slb</source>
        <translation>unbenannt.slb</translation>
    </message>
    <message>
        <source>Slide libraries (*.slb *.SLB)</source>
        <translation>Dia-Bibliotheken (*.slb *.SLB)</translation>
    </message>
    <message>
        <source>Slides (*.sld *.SLD)</source>
        <translation>Dias (*.sld *.SLD)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message numerus="yes">
        <source>Export %n entry(s) into</source>
        <translation>
            <numerusform>%n Eintrag exportieren nach</numerusform>
            <numerusform>%n Einträge exportieren nach</numerusform>
        </translation>
    </message>
    <message>
        <source>No other library is open</source>
        <translation>Keine andere Bibliothek ist geöffnet</translation>
    </message>
    <message>
        <source>About DoZuvoze Manager</source>
        <translation>Über DoZuvoze Manager</translation>
    </message>
    <message>
        <source>&lt;h3&gt;DoZuvoze Manager %1&lt;/h3&gt;&lt;p&gt;Browse, view and change slides, slide libraries and image libraries.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;DoZuvoze Manager %1&lt;/h3&gt;&lt;p&gt;Dias, Dia-Bibliotheken und Bildbibliotheken durchsehen, ansehen und ändern.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Full view of the tile</source>
        <translation>Vollbild der Kachel</translation>
    </message>
    <message>
        <source>Enter, double-click</source>
        <translation>Eingabe, Doppelklick</translation>
    </message>
    <message>
        <source>Clear the filter</source>
        <translation>Den Filter leeren</translation>
    </message>
    <message>
        <source>Escape in the filter</source>
        <translation>Escape im Filter</translation>
    </message>
    <message>
        <source>Pan the slide</source>
        <translation>Das Dia verschieben</translation>
    </message>
    <message>
        <source>Arrow keys, drag</source>
        <translation>Pfeiltasten, Ziehen</translation>
    </message>
    <message>
        <source>Only the entries of a slide library can be moved: an image library adds at its end only.</source>
        <translation>Nur die Einträge einer Dia-Bibliothek lassen sich verschieben: eine Bildbibliothek fügt nur an ihrem Ende an.</translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation>%1 verschieben</translation>
    </message>
    <message>
        <source>Mo&amp;ve to Library</source>
        <translation>In Bibliothek &amp;verschieben</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move Do&amp;wn</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>So&amp;rt Tiles</source>
        <translation>Kacheln &amp;ordnen</translation>
    </message>
    <message>
        <source>In &amp;Directory Order</source>
        <translation>In &amp;Verzeichnisreihenfolge</translation>
    </message>
    <message>
        <source>By &amp;Name</source>
        <translation>Nach &amp;Namen</translation>
    </message>
    <message>
        <source>By &amp;Size</source>
        <translation>Nach &amp;Größe</translation>
    </message>
    <message>
        <source>Entries as a list</source>
        <translation>Einträge als Liste</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Size (bytes)</source>
        <translation>Größe (Byte)</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Abmessungen</translation>
    </message>
    <message>
        <source>%1 × %2</source>
        <translation>%1 × %2</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Drucken …</translation>
    </message>
    <message>
        <source>Print the selected entries on any printer, one or many a page</source>
        <translation>Die ausgewählten Einträge auf einem beliebigen Drucker drucken, einen oder viele je Seite</translation>
    </message>
    <message>
        <source>Page Set&amp;up…</source>
        <translation>Seite ein&amp;richten …</translation>
    </message>
    <message>
        <source>Print to P&amp;DF…</source>
        <translation>Als P&amp;DF drucken …</translation>
    </message>
    <message>
        <source>As T&amp;iles</source>
        <translation>Als &amp;Kacheln</translation>
    </message>
    <message>
        <source>Show the entries as thumbnails</source>
        <translation>Die Einträge als Vorschaubilder zeigen</translation>
    </message>
    <message>
        <source>As &amp;List</source>
        <translation>Als &amp;Liste</translation>
    </message>
    <message>
        <source>Show the entries as a list of names, types, sizes and dimensions</source>
        <translation>Die Einträge als Liste mit Namen, Typen, Größen und Abmessungen zeigen</translation>
    </message>
    <message>
        <source>%1 files (*.%2)</source>
        <translation>%1-Dateien (*.%2)</translation>
    </message>
    <message>
        <source>Replace Files</source>
        <translation>Dateien ersetzen</translation>
    </message>
    <message>
        <source>%1 exists already and was left as it is</source>
        <translation>%1 existiert schon und wurde unverändert gelassen</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>&amp;Own size</source>
        <translation>&amp;Eigene Größe</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>&amp;Transparent background</source>
        <translation>&amp;Transparenter Hintergrund</translation>
    </message>
    <message>
        <source>PNG picture</source>
        <translation>PNG-Bild</translation>
    </message>
    <message>
        <source>SVG drawing</source>
        <translation>SVG-Zeichnung</translation>
    </message>
    <message>
        <source>PDF document</source>
        <translation>PDF-Dokument</translation>
    </message>
    <message>
        <source>DXF drawing</source>
        <translation>DXF-Zeichnung</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Each slide at the size its header gives, each bitmap as it is</source>
        <translation>Jedes Dia in der Größe, die sein Kopf angibt, jede Rastergrafik, wie sie ist</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>The colour behind the slide, which colour 0 erases to</source>
        <translation>Die Farbe hinter dem Dia, zu der Farbe 0 löscht</translation>
    </message>
    <message>
        <source>The ground and what colour 0 erases are transparent (PNG and SVG)</source>
        <translation>Der Grund und was Farbe 0 löscht sind transparent (PNG und SVG)</translation>
    </message>
    <message>
        <source>×</source>
        <translation>×</translation>
    </message>
    <message>
        <source>&amp;Format:</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>&amp;Background:</source>
        <translation>&amp;Hintergrund:</translation>
    </message>
    <message>
        <source>Choose &amp;Folder…</source>
        <translation>&amp;Ordner wählen …</translation>
    </message>
    <message>
        <source>Choose &amp;File…</source>
        <translation>&amp;Datei wählen …</translation>
    </message>
    <message>
        <source>Each entry is written as a file of its own, named by the entry, into a folder chosen next.</source>
        <translation>Jeder Eintrag wird als eigene Datei, nach dem Eintrag benannt, in einen danach gewählten Ordner geschrieben.</translation>
    </message>
    <message>
        <source>&amp;Names on the pages</source>
        <translation>&amp;Namen auf den Seiten</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Anordnung</translation>
    </message>
    <message>
        <source>Entries across a page</source>
        <translation>Einträge nebeneinander auf einer Seite</translation>
    </message>
    <message>
        <source>Entries down a page</source>
        <translation>Einträge untereinander auf einer Seite</translation>
    </message>
    <message>
        <source>Entries &amp;across:</source>
        <translation>Einträge &amp;nebeneinander:</translation>
    </message>
    <message>
        <source>Entries &amp;down:</source>
        <translation>Einträge &amp;untereinander:</translation>
    </message>
    <message>
        <source>More than one across or down prints a sheet of many entries a page.</source>
        <translation>Mehr als einer nebeneinander oder untereinander druckt einen Bogen mit vielen Einträgen je Seite.</translation>
    </message>
    <message>
        <source>%1 x %2 pixels is larger than a picture may be</source>
        <translation>%1 × %2 Pixel ist größer, als ein Bild sein darf</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) exist already and were left as they are: %1</source>
        <translation>
            <numerusform>%n Datei existiert schon und wurde unverändert gelassen: %1</numerusform>
            <numerusform>%n Dateien existieren schon und wurden unverändert gelassen: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) exist already in the folder: %1
Replace them?</source>
        <translation>
            <numerusform>%n Datei existiert schon im Ordner: %1
Ersetzen?</numerusform>
            <numerusform>%n Dateien existieren schon im Ordner: %1
Ersetzen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Print %n entry(s)</source>
        <translation>
            <numerusform>%n Eintrag drucken</numerusform>
            <numerusform>%n Einträge drucken</numerusform>
        </translation>
    </message>
</context>
</TS>
