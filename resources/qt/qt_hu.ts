<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en">
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Drive</source>
        <translation>Meghajtó</translation>
    </message>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Mappa</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Ismeretlen</translation>
    </message>
</context>
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Az összes kijelölése</translation>
    </message>
    <message>
        <source>&amp;Step up</source>
        <translation>&amp;Növelés</translation>
    </message>
    <message>
        <source>Step &amp;down</source>
        <translation>&amp;Csökkentés</translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Szín kiválasztása</translation>
    </message>
    <message>
        <source>Hu&amp;e:</source>
        <translation>Á&amp;rnyalat:</translation>
    </message>
    <message>
        <source>&amp;Sat:</source>
        <translation>&amp;Telítettség:</translation>
    </message>
    <message>
        <source>&amp;Val:</source>
        <translation>&amp;Fényesség:</translation>
    </message>
    <message>
        <source>&amp;Red:</source>
        <translation>&amp;Vörös:</translation>
    </message>
    <message>
        <source>&amp;Green:</source>
        <translation>&amp;Zöld:</translation>
    </message>
    <message>
        <source>Bl&amp;ue:</source>
        <translation>&amp;Kék:</translation>
    </message>
    <message>
        <source>A&amp;lpha channel:</source>
        <translation>Átlátszó&amp;ság:</translation>
    </message>
    <message>
        <source>&amp;HTML:</source>
        <translation>&amp;HTML:</translation>
    </message>
    <message>
        <source>&amp;Basic colors</source>
        <translation>&amp;Alapszínek</translation>
    </message>
    <message>
        <source>&amp;Custom colors</source>
        <translation>&amp;Egyéni színek</translation>
    </message>
    <message>
        <source>&amp;Add to Custom Colors</source>
        <translation>&amp;Mentés az egyéni színek közé</translation>
    </message>
    <message>
        <source>&amp;Pick Screen Color</source>
        <translation>Szín a ké&amp;pernyőről</translation>
    </message>
    <message>
        <source>Cursor at %1, %2
Press ESC to cancel</source>
        <translation>Kurzor: %1, %2
Az Esc billentyűvel megszakíthatod</translation>
    </message>
</context>
<context>
    <name>QCupsJobWidget</name>
    <message>
        <source>Job</source>
        <translation>Feladat</translation>
    </message>
    <message>
        <source>Job Control</source>
        <translation>Feladat vezérlése</translation>
    </message>
    <message>
        <source>Scheduled printing:</source>
        <translation>Ütemezett nyomtatás:</translation>
    </message>
    <message>
        <source>Billing information:</source>
        <translation>Elszámolási adatok:</translation>
    </message>
    <message>
        <source>Job priority:</source>
        <translation>Feladat prioritása:</translation>
    </message>
    <message>
        <source>Banner Pages</source>
        <translation>Fedőlapok</translation>
    </message>
    <message>
        <source>End:</source>
        <comment>Banner page at end</comment>
        <translation>Vége:</translation>
    </message>
    <message>
        <source>Start:</source>
        <comment>Banner page at start</comment>
        <translation>Eleje:</translation>
    </message>
    <message>
        <source>Print Immediately</source>
        <translation>Nyomtatás azonnal</translation>
    </message>
    <message>
        <source>Hold Indefinitely</source>
        <translation>Visszatartás határozatlan ideig</translation>
    </message>
    <message>
        <source>Day (06:00 to 17:59)</source>
        <translation>Nappal (06:00 és 17:59 között)</translation>
    </message>
    <message>
        <source>Night (18:00 to 05:59)</source>
        <translation>Éjjel (18:00 és 05:59 között)</translation>
    </message>
    <message>
        <source>Second Shift (16:00 to 23:59)</source>
        <translation>Második műszak (16:00 és 23:59 között)</translation>
    </message>
    <message>
        <source>Third Shift (00:00 to 07:59)</source>
        <translation>Harmadik műszak (00:00 és 07:59 között)</translation>
    </message>
    <message>
        <source>Weekend (Saturday to Sunday)</source>
        <translation>Hétvégén (szombattól vasárnapig)</translation>
    </message>
    <message>
        <source>Specific Time</source>
        <translation>Megadott időpontban</translation>
    </message>
    <message>
        <source>None</source>
        <comment>CUPS Banner page</comment>
        <translation>Nincs</translation>
    </message>
    <message>
        <source>Standard</source>
        <comment>CUPS Banner page</comment>
        <translation>Szokásos</translation>
    </message>
    <message>
        <source>Unclassified</source>
        <comment>CUPS Banner page</comment>
        <translation>Nem minősített</translation>
    </message>
    <message>
        <source>Confidential</source>
        <comment>CUPS Banner page</comment>
        <translation>Bizalmas</translation>
    </message>
    <message>
        <source>Classified</source>
        <comment>CUPS Banner page</comment>
        <translation>Minősített</translation>
    </message>
    <message>
        <source>Secret</source>
        <comment>CUPS Banner page</comment>
        <translation>Titkos</translation>
    </message>
    <message>
        <source>Top Secret</source>
        <comment>CUPS Banner page</comment>
        <translation>Szigorúan titkos</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>Hely:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Fájl&amp;név:</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Fájltípus:</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Megnyitás</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Mentés</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Megnyitás</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Mentés másként</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Mappa kiválasztása</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Mappa:</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Kiválasztás</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Mappák</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Minden fájl (*)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Minden fájl (*)</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Vissza</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Vissza az előző helyre</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Előre</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>Előre a következő helyre</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Szülőmappa</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>Egy szinttel feljebb</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Új mappa létrehozása</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Új mappa létrehozása</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Váltás lista nézetre</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Részletek</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>Váltás részletes nézetre</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Oldalsáv</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>Helyek és könyvjelzők listája</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fájlok</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Legutóbbi helyek</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Mutasd: </translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>Á&amp;tnevezés</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Törlés</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>&amp;Rejtett fájlok mutatása</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>Ú&amp;j mappa</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Új mappa</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Are you sure you want to delete '%1'?</source>
        <translation>Biztosan törlöd ezt: „%1”?</translation>
    </message>
    <message>
        <source>'%1' is write protected.
Do you want to delete it anyway?</source>
        <translation>„%1” írásvédett.
Mégis törlöd?</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>A mappa nem törölhető.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 már létezik.
Lecseréled?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
A fájl nem található.
Nézd meg, jól adtad-e meg a fájl nevét.</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
A mappa nem található.
Nézd meg, jól adtad-e meg a mappa nevét.</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Név</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Méret</translation>
    </message>
    <message>
        <source>Type</source>
        <comment>All other platforms</comment>
        <translation>Típus</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Módosítva</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Számítógép</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Mentés</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Még&amp;sem</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Bezárás</translation>
    </message>
    <message>
        <source>Close without Saving</source>
        <translation>Bezárás mentés nélkül</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Visszavonás</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ismét</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Kivágás</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>M&amp;ásolás</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Beillesztés</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Az összes kijelölése</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Show Details...</source>
        <translation>Részletek…</translation>
    </message>
    <message>
        <source>Hide Details...</source>
        <translation>Részletek elrejtése…</translation>
    </message>
</context>
<context>
    <name>QPageSetupWidget</name>
    <message>
        <source>Paper</source>
        <translation>Papír</translation>
    </message>
    <message>
        <source>Page size:</source>
        <translation>Papírméret:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Szélesség:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Magasság:</translation>
    </message>
    <message>
        <source>Paper source:</source>
        <translation>Papírforrás:</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Tájolás</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Álló</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Fekvő</translation>
    </message>
    <message>
        <source>Reverse landscape</source>
        <translation>Fordított fekvő</translation>
    </message>
    <message>
        <source>Reverse portrait</source>
        <translation>Fordított álló</translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>Margók</translation>
    </message>
    <message>
        <source>top margin</source>
        <translation>felső margó</translation>
    </message>
    <message>
        <source>left margin</source>
        <translation>bal margó</translation>
    </message>
    <message>
        <source>right margin</source>
        <translation>jobb margó</translation>
    </message>
    <message>
        <source>bottom margin</source>
        <translation>alsó margó</translation>
    </message>
    <message>
        <source>Page Layout</source>
        <translation>Oldalelrendezés</translation>
    </message>
    <message>
        <source>Page order:</source>
        <translation>Oldalak sorrendje:</translation>
    </message>
    <message>
        <source>Pages per sheet:</source>
        <translation>Oldal egy lapon:</translation>
    </message>
    <message>
        <source>Millimeters (mm)</source>
        <translation>Milliméter (mm)</translation>
    </message>
    <message>
        <source>Inches (in)</source>
        <translation>Hüvelyk (in)</translation>
    </message>
    <message>
        <source>Points (pt)</source>
        <translation>Pont (pt)</translation>
    </message>
    <message>
        <source>Pica (P̸)</source>
        <translation>Pica (P̸)</translation>
    </message>
    <message>
        <source>Didot (DD)</source>
        <translation>Didot (DD)</translation>
    </message>
    <message>
        <source>Cicero (CC)</source>
        <translation>Cicero (CC)</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Egyéni</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
</context>
<context>
    <name>QPageSize</name>
    <message>
        <source>Envelope C5</source>
        <translation>C5 boríték</translation>
    </message>
    <message>
        <source>Envelope US 10</source>
        <translation>US 10 boríték</translation>
    </message>
    <message>
        <source>Envelope DL</source>
        <translation>DL boríték</translation>
    </message>
    <message>
        <source>Envelope B4</source>
        <translation>B4 boríték</translation>
    </message>
    <message>
        <source>Envelope B5</source>
        <translation>B5 boríték</translation>
    </message>
    <message>
        <source>Envelope B6</source>
        <translation>B6 boríték</translation>
    </message>
    <message>
        <source>Envelope C0</source>
        <translation>C0 boríték</translation>
    </message>
    <message>
        <source>Envelope C1</source>
        <translation>C1 boríték</translation>
    </message>
    <message>
        <source>Envelope C2</source>
        <translation>C2 boríték</translation>
    </message>
    <message>
        <source>Envelope C3</source>
        <translation>C3 boríték</translation>
    </message>
    <message>
        <source>Envelope C4</source>
        <translation>C4 boríték</translation>
    </message>
    <message>
        <source>Envelope C6</source>
        <translation>C6 boríték</translation>
    </message>
    <message>
        <source>Envelope C65</source>
        <translation>C65 boríték</translation>
    </message>
    <message>
        <source>Envelope C7</source>
        <translation>C7 boríték</translation>
    </message>
    <message>
        <source>Envelope US 9</source>
        <translation>US 9 boríték</translation>
    </message>
    <message>
        <source>Envelope US 11</source>
        <translation>US 11 boríték</translation>
    </message>
    <message>
        <source>Envelope US 12</source>
        <translation>US 12 boríték</translation>
    </message>
    <message>
        <source>Envelope US 14</source>
        <translation>US 14 boríték</translation>
    </message>
    <message>
        <source>Envelope Monarch</source>
        <translation>Monarch boríték</translation>
    </message>
    <message>
        <source>Envelope Personal</source>
        <translation>Personal boríték</translation>
    </message>
    <message>
        <source>Envelope Chou 3</source>
        <translation>Chou 3 boríték</translation>
    </message>
    <message>
        <source>Envelope Chou 4</source>
        <translation>Chou 4 boríték</translation>
    </message>
    <message>
        <source>Envelope Invite</source>
        <translation>Invite boríték</translation>
    </message>
    <message>
        <source>Envelope Italian</source>
        <translation>Italian boríték</translation>
    </message>
    <message>
        <source>Envelope Kaku 2</source>
        <translation>Kaku 2 boríték</translation>
    </message>
    <message>
        <source>Envelope Kaku 3</source>
        <translation>Kaku 3 boríték</translation>
    </message>
    <message>
        <source>Envelope PRC 1</source>
        <translation>PRC 1 boríték</translation>
    </message>
    <message>
        <source>Envelope PRC 2</source>
        <translation>PRC 2 boríték</translation>
    </message>
    <message>
        <source>Envelope PRC 3</source>
        <translation>PRC 3 boríték</translation>
    </message>
    <message>
        <source>Envelope PRC 4</source>
        <translation>PRC 4 boríték</translation>
    </message>
    <message>
        <source>Envelope PRC 5</source>
        <translation>PRC 5 boríték</translation>
    </message>
    <message>
        <source>Envelope PRC 6</source>
        <translation>PRC 6 boríték</translation>
    </message>
    <message>
        <source>Envelope PRC 7</source>
        <translation>PRC 7 boríték</translation>
    </message>
    <message>
        <source>Envelope PRC 8</source>
        <translation>PRC 8 boríték</translation>
    </message>
    <message>
        <source>Envelope PRC 9</source>
        <translation>PRC 9 boríték</translation>
    </message>
    <message>
        <source>Envelope PRC 10</source>
        <translation>PRC 10 boríték</translation>
    </message>
    <message>
        <source>Postcard</source>
        <translation>Levelezőlap</translation>
    </message>
    <message>
        <source>Double Postcard</source>
        <translation>Dupla levelezőlap</translation>
    </message>
    <message>
        <source>%1 x %2 in</source>
        <translation>%1 x %2 hüvelyk</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Mentés</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>Az összes mentése</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Megnyitás</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Igen</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Igen, &amp;mindre</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nem</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>Nem, m&amp;indre</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Megszakítás</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Újra</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Kihagyás</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégsem</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Elvetés</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Súgó</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Alkalmaz</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Visszaállítás</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Alapértelmezett</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>Print</source>
        <translation>Nyomtatás</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Nyomtatás</translation>
    </message>
    <message>
        <source>&amp;Options &gt;&gt;</source>
        <translation>&amp;Beállítások &gt;&gt;</translation>
    </message>
    <message>
        <source>&amp;Options &lt;&lt;</source>
        <translation>&amp;Beállítások &lt;&lt;</translation>
    </message>
    <message>
        <source>All Pages</source>
        <translation>Minden oldal</translation>
    </message>
    <message>
        <source>Odd Pages</source>
        <translation>Páratlan oldalak</translation>
    </message>
    <message>
        <source>Even Pages</source>
        <translation>Páros oldalak</translation>
    </message>
    <message>
        <source>Print to File (PDF)</source>
        <translation>Nyomtatás fájlba (PDF)</translation>
    </message>
    <message>
        <source>Local file</source>
        <translation>Helyi fájl</translation>
    </message>
    <message>
        <source>Write PDF file</source>
        <translation>PDF fájl írása</translation>
    </message>
    <message>
        <source>Print To File ...</source>
        <translation>Nyomtatás fájlba…</translation>
    </message>
    <message>
        <source>%1 is a directory.
Please choose a different file name.</source>
        <translation>%1 egy mappa.
Válassz másik fájlnevet.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to overwrite it?</source>
        <translation>%1 már létezik.
Felülírjam?</translation>
    </message>
    <message>
        <source>File %1 is not writable.
Please choose a different file name.</source>
        <translation>A(z) %1 fájl nem írható.
Válassz másik fájlnevet.</translation>
    </message>
    <message>
        <source>Options &apos;Pages Per Sheet&apos; and &apos;Page Set&apos; cannot be used together.
Please turn one of those options off.</source>
        <translation>Az „Oldal egy lapon” és az „Oldalválogatás” beállítás nem használható együtt.
Kapcsold ki az egyiket.</translation>
    </message>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>Hibás oldalmegadás</translation>
    </message>
    <message>
        <source>%1 does not follow the correct syntax. Please use &apos;,&apos; to separate ranges and pages, &apos;-&apos; to define ranges and make sure ranges do not intersect with each other.</source>
        <translation>A(z) %1 nem helyes alakú. Az oldalakat és tartományokat vessző (,) választja el, a tartományt kötőjel (-) adja meg, és a tartományok nem fedhetik egymást.</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>Ütköző kétoldalas beállítások</translation>
    </message>
    <message>
        <source>There are conflicts in duplex settings. Do you want to fix them?</source>
        <translation>A kétoldalas nyomtatás beállításai ütköznek. Kijavítod őket?</translation>
    </message>
    <message>
        <source>Left to Right, Top to Bottom</source>
        <translation>Balról jobbra, fentről lefelé</translation>
    </message>
    <message>
        <source>Left to Right, Bottom to Top</source>
        <translation>Balról jobbra, lentről felfelé</translation>
    </message>
    <message>
        <source>Right to Left, Bottom to Top</source>
        <translation>Jobbról balra, lentről felfelé</translation>
    </message>
    <message>
        <source>Right to Left, Top to Bottom</source>
        <translation>Jobbról balra, fentről lefelé</translation>
    </message>
    <message>
        <source>Bottom to Top, Left to Right</source>
        <translation>Lentről felfelé, balról jobbra</translation>
    </message>
    <message>
        <source>Bottom to Top, Right to Left</source>
        <translation>Lentről felfelé, jobbról balra</translation>
    </message>
    <message>
        <source>Top to Bottom, Left to Right</source>
        <translation>Fentről lefelé, balról jobbra</translation>
    </message>
    <message>
        <source>Top to Bottom, Right to Left</source>
        <translation>Fentről lefelé, jobbról balra</translation>
    </message>
</context>
<context>
    <name>QPrintPreviewDialog</name>
    <message>
        <source>Page Setup</source>
        <translation>Oldalbeállítás</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Következő oldal</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Előző oldal</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Első oldal</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Utolsó oldal</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Igazítás a szélességhez</translation>
    </message>
    <message>
        <source>Fit page</source>
        <translation>Igazítás az oldalhoz</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Nagyítás</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Kicsinyítés</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Álló</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Fekvő</translation>
    </message>
    <message>
        <source>Show single page</source>
        <translation>Egy oldal</translation>
    </message>
    <message>
        <source>Show facing pages</source>
        <translation>Két szemközti oldal</translation>
    </message>
    <message>
        <source>Show overview of all pages</source>
        <translation>Minden oldal áttekintése</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Nyomtatás</translation>
    </message>
    <message>
        <source>Page setup</source>
        <translation>Oldalbeállítás</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Nyomtatási kép</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesDialog</name>
    <message>
        <source>Printer Properties</source>
        <translation>Nyomtató tulajdonságai</translation>
    </message>
    <message>
        <source>Job Options</source>
        <translation>Feladat beállításai</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>Ütköző oldalbeállítások</translation>
    </message>
    <message>
        <source>There are conflicts in page setup options. Do you want to fix them?</source>
        <translation>Az oldal beállításai ütköznek. Kijavítod őket?</translation>
    </message>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>Ütköző további beállítások</translation>
    </message>
    <message>
        <source>There are conflicts in some advanced options. Do you want to fix them?</source>
        <translation>Néhány további beállítás ütközik. Kijavítod őket?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Page</source>
        <translation>Oldal</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>További</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>Néhány beállítás ütközik. Javítsd ki őket.</translation>
    </message>
</context>
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Print range</source>
        <translation>Nyomtatandó oldalak</translation>
    </message>
    <message>
        <source>Print all</source>
        <translation>Mindet</translation>
    </message>
    <message>
        <source>Pages from</source>
        <translation>Oldalak ettől:</translation>
    </message>
    <message>
        <source>to</source>
        <translation>eddig:</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Oldalak</translation>
    </message>
    <message>
        <source>Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.</source>
        <translation>Oldalak vagy tartományok vesszővel elválasztva; egy tartomány két szám kötőjellel. Például a 3,5-7,9 a 3., 5., 6., 7. és 9. oldalt nyomtatja.</translation>
    </message>
    <message>
        <source>Current Page</source>
        <translation>Az aktuális oldal</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>A kijelölés</translation>
    </message>
    <message>
        <source>Page Set:</source>
        <translation>Oldalválogatás:</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>Kimenet</translation>
    </message>
    <message>
        <source>Copies:</source>
        <translation>Példányszám:</translation>
    </message>
    <message>
        <source>Collate</source>
        <translation>Szétválogatás</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Fordított sorrend</translation>
    </message>
    <message>
        <source>Copies</source>
        <translation>Példányok</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>Színek</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Színes</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Szürkeárnyalatos</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>Kétoldalas nyomtatás</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Ki</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>Kötés a hosszú oldalon</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>Kötés a rövid oldalon</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Beállítások</translation>
    </message>
</context>
<context>
    <name>QPrintWidget</name>
    <message>
        <source>Printer</source>
        <translation>Nyomtató</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Név:</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>&amp;Tulajdonságok</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Hely:</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Előnézet</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Típus:</translation>
    </message>
    <message>
        <source>Output &amp;file:</source>
        <translation>Kimeneti &amp;fájl:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>…</translation>
    </message>
</context>
<context>
    <name>QScrollBar</name>
    <message>
        <source>Scroll here</source>
        <translation>Görgetés ide</translation>
    </message>
    <message>
        <source>Left edge</source>
        <translation>Bal szél</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Teteje</translation>
    </message>
    <message>
        <source>Right edge</source>
        <translation>Jobb szél</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Alja</translation>
    </message>
    <message>
        <source>Page left</source>
        <translation>Egy oldalt balra</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>Egy oldalt fel</translation>
    </message>
    <message>
        <source>Page right</source>
        <translation>Egy oldalt jobbra</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>Egy oldalt le</translation>
    </message>
    <message>
        <source>Scroll left</source>
        <translation>Görgetés balra</translation>
    </message>
    <message>
        <source>Scroll up</source>
        <translation>Görgetés fel</translation>
    </message>
    <message>
        <source>Scroll right</source>
        <translation>Görgetés jobbra</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <translation>Görgetés le</translation>
    </message>
</context>
<context>
    <name>QTabBar</name>
    <message>
        <source>Scroll Left</source>
        <translation>Görgetés balra</translation>
    </message>
    <message>
        <source>Scroll Right</source>
        <translation>Görgetés jobbra</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Visszavonás</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ismét</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Kivágás</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>M&amp;ásolás</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Beillesztés</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Az összes kijelölése</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>&amp;Hivatkozás címének másolása</translation>
    </message>
</context>
</TS>
