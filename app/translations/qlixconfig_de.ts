<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DHCPThread</name>
    <message>
        <source>Obtaining IP Address from DHCP...</source>
        <translation>IP-Adresse wird per DHCP bezogen...</translation>
    </message>
    <message>
        <source>Set Network Configuration failed</source>
        <translation>Netzwerkkonfiguration konnte nicht gesetzt werden</translation>
    </message>
    <message>
        <source>Could not obtain IP address from DHCP</source>
        <translation>Keine IP-Adresse per DHCP erhalten</translation>
    </message>
</context>
<context>
    <name>DiscoverThread</name>
    <message>
        <source>Looking for YLO devices...</source>
        <translation>YLO-Geräte werden gesucht...</translation>
    </message>
    <message>
        <source>Serial Number Not Available</source>
        <translation>Seriennummer nicht verfügbar</translation>
    </message>
    <message>
        <source>Unknown Device</source>
        <translation>Unbekanntes Gerät</translation>
    </message>
    <message>
        <source>Access to %1 was denied: install the qlix-setup package (its udev rule 60-qlix-setup.rules gives you access), then unplug and replug the module.</source>
        <translation>Zugriff auf %1 verweigert: Installieren Sie das Paket qlix-setup (seine udev-Regel 60-qlix-setup.rules gibt Ihnen Zugriff) und stecken Sie das Modul danach aus und wieder ein.</translation>
    </message>
    <message>
        <source>No YLO Qlix devices found.</source>
        <translation>Keine YLO-Qlix-Geräte gefunden.</translation>
    </message>
    <message>
        <source>Found %1 YLO Qlix devices.</source>
        <translation>%1 YLO-Qlix-Geräte gefunden.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Confirm</source>
        <translation>&amp;Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>The </source>
        <translation>Das Modul </translation>
    </message>
    <message>
        <source> must now reboot.</source>
        <translation> muss jetzt neu starten.</translation>
    </message>
    <message>
        <source>&amp;Reboot</source>
        <translation>&amp;Neu starten</translation>
    </message>
    <message>
        <source>Not Connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;Set-up utility for the Qlix family of network video converters.&lt;/p&gt;&lt;p&gt;Copyright &amp;copy; %3. All rights reserved.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;Einrichtungsprogramm für die Qlix-Familie der Netzwerk-Videokonverter.&lt;/p&gt;&lt;p&gt;Copyright &amp;copy; %3. Alle Rechte vorbehalten.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Qlix-Setup</source>
        <translation>Über Qlix-Setup</translation>
    </message>
    <message>
        <source>Scanning USB for YLO devices...</source>
        <translation>USB wird nach YLO-Geräten durchsucht...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Revert to Factory Settings</source>
        <translation>Auf &amp;Werkseinstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Save Settings...</source>
        <translation>Einstellungen &amp;speichern...</translation>
    </message>
    <message>
        <source>Save the module&apos;s network settings to a file</source>
        <translation>Die Netzwerkeinstellungen des Moduls in einer Datei speichern</translation>
    </message>
    <message>
        <source>&amp;Open Settings...</source>
        <translation>Einstellungen ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Apply network settings from a file to the module</source>
        <translation>Netzwerkeinstellungen aus einer Datei auf das Modul anwenden</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>Refresh device list</source>
        <translation>Geräteliste aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Den Inhalt der Auswahl in die Zwischenablage ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Den Inhalt der Auswahl in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Ein&amp;fügen</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Den Inhalt der Zwischenablage in die Auswahl einfügen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Informationen über das Programm anzeigen</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <source>Open Converter Manual</source>
        <translation>Handbuch des Konverters öffnen</translation>
    </message>
    <message>
        <source>No Device</source>
        <translation>Kein Gerät</translation>
    </message>
    <message>
        <source>Connected to module</source>
        <translation>Mit Modul verbunden</translation>
    </message>
    <message>
        <source>Unknown connection error</source>
        <translation>Unbekannter Verbindungsfehler</translation>
    </message>
    <message>
        <source>Connection to module failed: (</source>
        <translation>Verbindung zum Modul fehlgeschlagen: (</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Wrong module</source>
        <translation>Falsches Modul</translation>
    </message>
    <message>
        <source>Unsupported module</source>
        <translation>Nicht unterstütztes Modul</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Protocol mismatch</source>
        <translation>Protokoll passt nicht</translation>
    </message>
    <message>
        <source>Unknown device</source>
        <translation>Unbekanntes Gerät</translation>
    </message>
    <message>
        <source>Unknown error code</source>
        <translation>Unbekannter Fehlercode</translation>
    </message>
    <message>
        <source>YLO Qlix-Setup</source>
        <translation>YLO Qlix-Setup</translation>
    </message>
    <message>
        <source>MainWindow::ChangeModuleType(): Unknown module ID:
%1.</source>
        <translation>MainWindow::ChangeModuleType(): Unbekannte Modul-ID:
%1.</translation>
    </message>
    <message>
        <source>Looking for YLO devices...</source>
        <translation>YLO-Geräte werden gesucht...</translation>
    </message>
    <message>
        <source>Changing Module data disabled during firmware update.</source>
        <translation>Moduldaten können während der Firmware-Aktualisierung nicht geändert werden.</translation>
    </message>
    <message>
        <source>Set Module Name failed with error %1</source>
        <translation>Setzen des Modulnamens fehlgeschlagen, Fehler %1</translation>
    </message>
    <message>
        <source>Web Access Authentication</source>
        <translation>Authentifizierung für Webzugriff</translation>
    </message>
    <message>
        <source>Authentication is already disabled.</source>
        <translation>Die Authentifizierung ist bereits deaktiviert.</translation>
    </message>
    <message>
        <source>Authentication Settings</source>
        <translation>Authentifizierungseinstellungen</translation>
    </message>
    <message>
        <source>Are you sure you want to disable authentication and reset the password to the factory default value?</source>
        <translation>Möchten Sie die Authentifizierung wirklich deaktivieren und das Passwort auf den Werkswert zurücksetzen?</translation>
    </message>
    <message>
        <source>Disabling authentication failed with error %1.</source>
        <translation>Deaktivieren der Authentifizierung fehlgeschlagen, Fehler %1.</translation>
    </message>
    <message>
        <source>Authentication disabled, but resetting the password failed with error %1.</source>
        <translation>Authentifizierung deaktiviert, aber Zurücksetzen des Passworts fehlgeschlagen, Fehler %1.</translation>
    </message>
    <message>
        <source>Authentication disabled and password reset to factory default.</source>
        <translation>Authentifizierung deaktiviert und Passwort auf Werkswert zurückgesetzt.</translation>
    </message>
    <message>
        <source>Confirm Factory Reset</source>
        <translation>Zurücksetzen auf Werkseinstellungen bestätigen</translation>
    </message>
    <message>
        <source>All settings, including network settings, will be reverted to factory defaults.</source>
        <translation>Alle Einstellungen, auch die Netzwerkeinstellungen, werden auf die Werkseinstellungen zurückgesetzt.</translation>
    </message>
    <message>
        <source>Change the </source>
        <translation>Netzwerkeinstellungen des Moduls </translation>
    </message>
    <message>
        <source> Media LAN</source>
        <translation> (Medien-LAN)</translation>
    </message>
    <message>
        <source> to the following:

Address Type: </source>
        <translation> wie folgt ändern:

Adresstyp: </translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>
IP Address: </source>
        <translation>
IP-Adresse: </translation>
    </message>
    <message>
        <source>
Netmask: </source>
        <translation>
Netzmaske: </translation>
    </message>
    <message>
        <source>
Gateway: </source>
        <translation>
Gateway: </translation>
    </message>
    <message>
        <source>Bogus IP Address</source>
        <translation>Ungültige IP-Adresse</translation>
    </message>
    <message>
        <source>Invalid IP Address:

%1</source>
        <translation>Ungültige IP-Adresse:

%1</translation>
    </message>
    <message>
        <source>Bogus Subnet Mask</source>
        <translation>Ungültige Subnetzmaske</translation>
    </message>
    <message>
        <source>Invalid subnet mask:

%1</source>
        <translation>Ungültige Subnetzmaske:

%1</translation>
    </message>
    <message>
        <source>Bogus Gateway Address</source>
        <translation>Ungültige Gateway-Adresse</translation>
    </message>
    <message>
        <source>Invalid gateway address:

%1</source>
        <translation>Ungültige Gateway-Adresse:

%1</translation>
    </message>
    <message>
        <source>To be determined by DHCP</source>
        <translation>Wird per DHCP bestimmt</translation>
    </message>
    <message>
        <source>Network Change Confirmation</source>
        <translation>Netzwerkänderung bestätigen</translation>
    </message>
    <message>
        <source>Set Network Configuration failed</source>
        <translation>Netzwerkkonfiguration konnte nicht gesetzt werden</translation>
    </message>
    <message>
        <source>DHCP Service is already running</source>
        <translation>Der DHCP-Dienst läuft bereits</translation>
    </message>
    <message>
        <source>Incomplete LAN Configuration</source>
        <translation>Unvollständige LAN-Konfiguration</translation>
    </message>
    <message>
        <source>This ethernet interface doesn&apos;t have an IP address.</source>
        <translation>Diese Ethernet-Schnittstelle hat keine IP-Adresse.</translation>
    </message>
    <message>
        <source>Runtype type mismatch</source>
        <translation>Laufzeittyp passt nicht</translation>
    </message>
    <message>
        <source>MainWindow::GetParameterValuesQlixIP(): Command Engine reports module ID is %1, which is not of type CQlixIP.</source>
        <translation>MainWindow::GetParameterValuesQlixIP(): Die Command Engine meldet die Modul-ID %1, die nicht vom Typ CQlixIP ist.</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Unknown Device</source>
        <translation>Unbekanntes Gerät</translation>
    </message>
    <message>
        <source>Version: %1  Sn: %2</source>
        <translation>Version: %1  SN: %2</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Module is not answering; trying again in %1 s</source>
        <translation>Modul antwortet nicht; neuer Versuch in %1 s</translation>
    </message>
    <message>
        <source>Cannot open file %1:
%2.</source>
        <translation>Datei %1 kann nicht geöffnet werden:
%2.</translation>
    </message>
    <message>
        <source>Save Device Settings to File</source>
        <translation>Geräteeinstellungen in Datei speichern</translation>
    </message>
    <message>
        <source>Select Setup File</source>
        <translation>Einstellungsdatei auswählen</translation>
    </message>
    <message>
        <source>Set UPnP failed</source>
        <translation>Setzen von UPnP fehlgeschlagen</translation>
    </message>
    <message>
        <source>Upload a file</source>
        <translation>Datei hochladen</translation>
    </message>
    <message>
        <source>.YLOS (*.ylos)</source>
        <translation>.YLOS (*.ylos)</translation>
    </message>
    <message>
        <source>Update succeeded</source>
        <translation>Aktualisierung erfolgreich</translation>
    </message>
    <message>
        <source>Uploading unavailable</source>
        <translation>Hochladen nicht möglich</translation>
    </message>
    <message>
        <source>Invalid firmware file</source>
        <translation>Ungültige Firmware-Datei</translation>
    </message>
    <message>
        <source>File transfer failed</source>
        <translation>Dateiübertragung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Image verification failed</source>
        <translation>Prüfung des Images fehlgeschlagen</translation>
    </message>
    <message>
        <source>Image commit failed</source>
        <translation>Übernahme des Images fehlgeschlagen</translation>
    </message>
    <message>
        <source>Could not reboot module</source>
        <translation>Modul konnte nicht neu gestartet werden</translation>
    </message>
    <message>
        <source>Could not reconnect with module</source>
        <translation>Keine erneute Verbindung zum Modul möglich</translation>
    </message>
    <message>
        <source>Module not connected</source>
        <translation>Modul nicht verbunden</translation>
    </message>
    <message>
        <source>Update aborted</source>
        <translation>Aktualisierung abgebrochen</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>Firmware update is not available for this module.</source>
        <translation>Für dieses Modul ist keine Firmware-Aktualisierung verfügbar.</translation>
    </message>
    <message>
        <source>The device is busy.  Update ignored.</source>
        <translation>Das Gerät ist beschäftigt.  Aktualisierung ignoriert.</translation>
    </message>
    <message>
        <source>Device upload space unavailable.</source>
        <translation>Kein Speicherplatz zum Hochladen auf dem Gerät verfügbar.</translation>
    </message>
    <message>
        <source>Another system is updating the device. Update ignored.</source>
        <translation>Ein anderes System aktualisiert das Gerät gerade. Aktualisierung ignoriert.</translation>
    </message>
    <message>
        <source>Could not get upload location.</source>
        <translation>Ziel für das Hochladen konnte nicht ermittelt werden.</translation>
    </message>
    <message>
        <source>Update the </source>
        <translation>Soll das Modul </translation>
    </message>
    <message>
        <source> with </source>
        <translation> mit der Datei </translation>
    </message>
    <message>
        <source>?

The update should take about 30 seconds and will require a reboot.</source>
        <translation> aktualisiert werden?

Die Aktualisierung dauert etwa 30 Sekunden und erfordert einen Neustart.</translation>
    </message>
    <message>
        <source>Software Update Confirmation</source>
        <translation>Firmware-Aktualisierung bestätigen</translation>
    </message>
    <message>
        <source>Could not open firmware file.</source>
        <translation>Firmware-Datei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Media LAN connected</source>
        <translation>Medien-LAN verbunden</translation>
    </message>
    <message>
        <source>Media LAN disconnected</source>
        <translation>Medien-LAN getrennt</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN verbunden</translation>
    </message>
    <message>
        <source>LAN disconnected</source>
        <translation>LAN getrennt</translation>
    </message>
    <message>
        <source>The module is still locked for updates; it is released when it is connected again</source>
        <translation>Das Modul ist weiterhin für Updates gesperrt; die Sperre wird aufgehoben, sobald es wieder verbunden ist</translation>
    </message>
    <message>
        <source>the module was disconnected during transfer</source>
        <translation>die Verbindung zum Modul wurde während der Übertragung getrennt</translation>
    </message>
    <message>
        <source>the module was disconnected during verification</source>
        <translation>die Verbindung zum Modul wurde während der Prüfung getrennt</translation>
    </message>
    <message>
        <source>the module was disconnected during commit</source>
        <translation>die Verbindung zum Modul wurde während der Übernahme getrennt</translation>
    </message>
    <message>
        <source>Revert all the module&apos;s settings to factory defaults</source>
        <translation>Setzt alle Einstellungen des Moduls auf die Werkseinstellungen zurück</translation>
    </message>
    <message>
        <source>Choose a firmware file and update the module&apos;s firmware with it</source>
        <translation>Eine Firmware-Datei wählen und die Firmware des Moduls damit aktualisieren</translation>
    </message>
    <message>
        <source>Turn off the password of the module&apos;s web page and reset it to the factory password</source>
        <translation>Das Passwort der Webseite des Moduls abschalten und auf das Werkspasswort zurücksetzen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Unknown (%1)</source>
        <translation>Unbekannt (%1)</translation>
    </message>
    <message>
        <source>the module stopped answering during transfer</source>
        <translation>das Modul antwortete während der Übertragung nicht mehr</translation>
    </message>
    <message>
        <source>the module stopped answering during verification</source>
        <translation>das Modul antwortete während der Prüfung nicht mehr</translation>
    </message>
    <message>
        <source>the module stopped answering during commit</source>
        <translation>das Modul antwortete während der Übernahme nicht mehr</translation>
    </message>
    <message>
        <source>Enabled</source>
        <comment>UPnP host</comment>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Disabled</source>
        <comment>UPnP host</comment>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>The manual was not found. It belongs at:
%1</source>
        <translation>Das Handbuch wurde nicht gefunden. Es gehört hierhin:
%1</translation>
    </message>
    <message>
        <source>No program to show PDF files was found. Install a PDF viewer, or open the manual yourself:
%1</source>
        <translation>Es wurde kein Programm zum Anzeigen von PDF-Dateien gefunden. Installieren Sie einen PDF-Betrachter oder öffnen Sie das Handbuch selbst:
%1</translation>
    </message>
    <message>
        <source>Module &quot;%1&quot; (serial number %2) was disconnected; it is connected again when it comes back.</source>
        <translation>Modul „%1“ (Seriennummer %2) wurde getrennt; es wird wieder verbunden, sobald es zurückkommt.</translation>
    </message>
    <message>
        <source>To work on another module, choose it in the list.</source>
        <translation>Um mit einem anderen Modul zu arbeiten, wählen Sie es in der Liste.</translation>
    </message>
    <message>
        <source>Plug the module into a USB port with a data cable, make sure you may use its port, then press F5.</source>
        <translation>Schließen Sie das Modul mit einem Datenkabel an einen USB-Anschluss an, stellen Sie sicher, dass Sie seinen Port benutzen dürfen, und drücken Sie dann F5.</translation>
    </message>
    <message>
        <source>Firmware Update Running</source>
        <translation>Firmware-Aktualisierung läuft</translation>
    </message>
    <message>
        <source>A firmware update of this module is running. If you close now, the update is abandoned and the module stays as the update left it: with its old firmware, or with the new one not yet confirmed. Update it again after the next start.

Close anyway?</source>
        <translation>Eine Firmware-Aktualisierung dieses Moduls läuft. Wenn Sie jetzt schließen, wird die Aktualisierung abgebrochen und das Modul bleibt, wie die Aktualisierung es hinterlassen hat: mit der alten Firmware oder mit der neuen, noch nicht bestätigten. Aktualisieren Sie es nach dem nächsten Start erneut.

Trotzdem schließen?</translation>
    </message>
    <message>
        <source>The system name has %1 characters, at most %2 are allowed.</source>
        <translation>Der Systemname hat %1 Zeichen, erlaubt sind höchstens %2.</translation>
    </message>
    <message>
        <source>System name of the module with serial number %1 set to &quot;%2&quot;.</source>
        <translation>Systemname des Moduls mit Seriennummer %1 auf „%2“ gesetzt.</translation>
    </message>
    <message>
        <source>The name was not sent: no module is connected.</source>
        <translation>Der Name wurde nicht gesendet: Kein Modul ist verbunden.</translation>
    </message>
    <message>
        <source>Module %1 reverted to factory settings.</source>
        <translation>Modul %1 wurde auf Werkseinstellungen zurückgesetzt.</translation>
    </message>
    <message>
        <source>Reverting module %1 to factory settings failed with error %2.</source>
        <translation>Zurücksetzen von Modul %1 auf Werkseinstellungen fehlgeschlagen, Fehler %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (serial number %2)</source>
        <translation>„%1“ (Seriennummer %2)</translation>
    </message>
    <message>
        <source>Module: %1</source>
        <translation>Modul: %1</translation>
    </message>
    <message>
        <source>port %1</source>
        <translation>Port %1</translation>
    </message>
    <message>
        <source>%1 - in use by another program</source>
        <translation>%1 - von einem anderen Programm belegt</translation>
    </message>
    <message>
        <source>Media LAN of module %1 set to address %2.</source>
        <translation>Medien-LAN von Modul %1 auf Adresse %2 gesetzt.</translation>
    </message>
    <message>
        <source>LAN of module %1 set to address %2.</source>
        <translation>LAN von Modul %1 auf Adresse %2 gesetzt.</translation>
    </message>
    <message>
        <source>Module %1 took an address from DHCP; it could not be read back.</source>
        <translation>Modul %1 hat eine Adresse per DHCP bezogen; sie konnte nicht zurückgelesen werden.</translation>
    </message>
    <message>
        <source>(from DHCP)</source>
        <translation>(per DHCP)</translation>
    </message>
    <message>
        <source>The module&apos;s name has %1 characters; a new name may have at most %2.</source>
        <translation>Der Name des Moduls hat %1 Zeichen; ein neuer Name darf höchstens %2 haben.</translation>
    </message>
    <message>
        <source>No module connected</source>
        <translation>Kein Modul verbunden</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <source>No module is connected: %1 was saved empty.</source>
        <translation>Kein Modul ist verbunden: %1 wurde leer gespeichert.</translation>
    </message>
    <message>
        <source>Settings of module %1 saved to %2.</source>
        <translation>Einstellungen von Modul %1 in %2 gespeichert.</translation>
    </message>
    <message>
        <source>The settings file was not applied; nothing was sent to the module.

%1</source>
        <translation>Die Einstellungsdatei wurde nicht angewendet; nichts wurde an das Modul gesendet.

%1</translation>
    </message>
    <message>
        <source>Update refused: the serial number %1 is reported on more than one port (%2)</source>
        <translation>Aktualisierung abgelehnt: Die Seriennummer %1 wird an mehr als einem Port gemeldet (%2)</translation>
    </message>
    <message>
        <source>The put-back of the %1 %2 could not be recorded: the module stays locked for updates</source>
        <translation>Das Zurücksetzen von %1 %2 konnte nicht vermerkt werden: Das Modul bleibt für Aktualisierungen gesperrt</translation>
    </message>
    <message>
        <source>the serial number %1 also answers on another module&apos;s port (%2), so the updated module cannot be told apart</source>
        <translation>die Seriennummer %1 antwortet auch am Port eines anderen Moduls (%2), daher ist das aktualisierte Modul nicht zu unterscheiden</translation>
    </message>
    <message>
        <source>Update &amp;History...</source>
        <translation>Aktualisierungs&amp;verlauf...</translation>
    </message>
    <message>
        <source>Show the firmware updates made on this computer</source>
        <translation>Die auf diesem Computer ausgeführten Firmware-Aktualisierungen anzeigen</translation>
    </message>
    <message>
        <source>Apply &amp;Plan...</source>
        <translation>&amp;Plan anwenden...</translation>
    </message>
    <message>
        <source>Show and apply the settings a plan file gives the attached modules</source>
        <translation>Die Einstellungen, die eine Plandatei den angeschlossenen Modulen gibt, anzeigen und anwenden</translation>
    </message>
    <message>
        <source>E&amp;xport Plan...</source>
        <translation>Plan e&amp;xportieren...</translation>
    </message>
    <message>
        <source>Write the settings of every attached module to a plan file</source>
        <translation>Die Einstellungen aller angeschlossenen Module in eine Plandatei schreiben</translation>
    </message>
    <message>
        <source>A firmware update is running: a plan can run once it has ended.</source>
        <translation>Eine Firmware-Aktualisierung läuft: Ein Plan kann ausgeführt werden, sobald sie beendet ist.</translation>
    </message>
    <message>
        <source>The window is waiting for a DHCP address: a plan can run once the wait has ended.</source>
        <translation>Das Fenster wartet auf eine DHCP-Adresse: Ein Plan kann ausgeführt werden, sobald das Warten beendet ist.</translation>
    </message>
    <message>
        <source>The window is looking for modules: a plan can run once the search has ended.</source>
        <translation>Das Fenster sucht nach Modulen: Ein Plan kann ausgeführt werden, sobald die Suche beendet ist.</translation>
    </message>
    <message>
        <source>A plan run uses the modules; the window connects its module again when the run has ended.</source>
        <translation>Ein Plan verwendet die Module; das Fenster verbindet sein Modul wieder, sobald der Plan beendet ist.</translation>
    </message>
</context>
<context>
    <name>MainWindowUi</name>
    <message>
        <source>YLO Qlix-Setup</source>
        <translation>YLO Qlix-Setup</translation>
    </message>
    <message>
        <source>SAFEBOOT MODE</source>
        <translation>SAFEBOOT-MODUS</translation>
    </message>
    <message>
        <source>Registers</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Poke</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>Alle aktualisieren</translation>
    </message>
    <message>
        <source>Auto Update</source>
        <translation>Automatisch aktualisieren</translation>
    </message>
    <message>
        <source>Attached modules (Ctrl+D)</source>
        <translation>Angeschlossene Module (Strg+D)</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>The attached modules; Ctrl+D moves here</source>
        <translation>Die angeschlossenen Module; Strg+D springt hierher</translation>
    </message>
</context>
<context>
    <name>PlanDialog</name>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Module Type</source>
        <translation>Modultyp</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Unterschiede</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Working: %1 module(s) done so far...</source>
        <translation>In Arbeit: bisher %1 Modul(e) erledigt...</translation>
    </message>
    <message>
        <source>Export Plan</source>
        <translation>Plan exportieren</translation>
    </message>
    <message>
        <source>Apply Plan</source>
        <translation>Plan anwenden</translation>
    </message>
    <message>
        <source>Plan files (*.csv *.json);;All files (*)</source>
        <translation>Plandateien (*.csv *.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Plan file: %1</source>
        <translation>Plandatei: %1</translation>
    </message>
    <message>
        <source>%1 is not a valid plan; nothing was sent.</source>
        <translation>%1 ist kein gültiger Plan; nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation>Nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>Dry run: reading the attached modules...</source>
        <translation>Probelauf: Die angeschlossenen Module werden gelesen...</translation>
    </message>
    <message>
        <source>Applying the plan...</source>
        <translation>Der Plan wird angewendet...</translation>
    </message>
    <message>
        <source>Export: reading the attached modules...</source>
        <translation>Export: Die angeschlossenen Module werden gelesen...</translation>
    </message>
    <message>
        <source>Cancelling: the run stops before the next module or setting...</source>
        <translation>Abbruch: Der Lauf endet vor dem nächsten Modul oder der nächsten Einstellung...</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>The plan %1 does not fit the attached modules; nothing was sent.</source>
        <translation>Der Plan %1 passt nicht zu den angeschlossenen Modulen; nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>Cancelled: the results below show what was written before.</source>
        <translation>Abgebrochen: Die Ergebnisse unten zeigen, was vorher geschrieben wurde.</translation>
    </message>
    <message>
        <source>Cancelled: nothing was sent.</source>
        <translation>Abgebrochen: Nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>The modules have changed since the dry run; nothing was sent. Check the differences below and apply again.</source>
        <translation>Die Module haben sich seit dem Probelauf geändert; nichts wurde gesendet. Prüfen Sie die Unterschiede unten und wenden Sie den Plan erneut an.</translation>
    </message>
    <message>
        <source>Plan applied: %1 module(s) changed, %2 failed, %3 in use by another program, %4 not attached.</source>
        <translation>Plan angewendet: %1 Modul(e) geändert, %2 fehlgeschlagen, %3 von einem anderen Programm belegt, %4 nicht angeschlossen.</translation>
    </message>
    <message>
        <source>Dry run: %1 module(s) would change. Nothing was sent.</source>
        <translation>Probelauf: %1 Modul(e) würden geändert. Nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>could not be read</source>
        <translation>konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>written</source>
        <translation>geschrieben</translation>
    </message>
    <message>
        <source>not written</source>
        <translation>nicht geschrieben</translation>
    </message>
    <message>
        <source>nothing was read</source>
        <translation>nichts wurde gelesen</translation>
    </message>
    <message>
        <source>Cancelled: %1 was not written.</source>
        <translation>Abgebrochen: %1 wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>no module could be read</source>
        <translation>kein Modul konnte gelesen werden</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Plan written to %1: %2 module(s) written, %3 could not be read, %4 in use by another program.</source>
        <translation>Plan in %1 geschrieben: %2 Modul(e) geschrieben, %3 konnten nicht gelesen werden, %4 von einem anderen Programm belegt.</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
    <message>
        <source>%1: %2 → %3</source>
        <translation>%1: %2 → %3</translation>
    </message>
    <message>
        <source>not attached</source>
        <translation>nicht angeschlossen</translation>
    </message>
    <message>
        <source>not in the plan: left alone</source>
        <translation>nicht im Plan: unverändert gelassen</translation>
    </message>
    <message>
        <source>as planned</source>
        <translation>wie geplant</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>weicht ab</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>in use by another program</source>
        <translation>von einem anderen Programm belegt</translation>
    </message>
    <message>
        <source>nothing was sent</source>
        <translation>nichts wurde gesendet</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>geändert: %1</translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>nothing to change</source>
        <translation>nichts zu ändern</translation>
    </message>
</context>
<context>
    <name>PlanDialogUi</name>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>&amp;Modules:</source>
        <translation>&amp;Module:</translation>
    </message>
    <message>
        <source>Modules of the plan</source>
        <translation>Module des Plans</translation>
    </message>
    <message>
        <source>Apply Plan</source>
        <translation>Plan anwenden</translation>
    </message>
    <message>
        <source>Writes the differences shown to the modules and reads them back</source>
        <translation>Schreibt die angezeigten Unterschiede in die Module und liest sie zurück</translation>
    </message>
    <message>
        <source>&amp;Apply Plan</source>
        <translation>Plan an&amp;wenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stops the run between modules and settings</source>
        <translation>Hält den Lauf zwischen Modulen und Einstellungen an</translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>QlixAboutUi</name>
    <message>
        <source>About Qlix-Setup</source>
        <translation>Über Qlix-Setup</translation>
    </message>
</context>
<context>
    <name>ReconnectThread</name>
    <message>
        <source>Rebooting the module...</source>
        <translation>Modul wird neu gestartet...</translation>
    </message>
    <message>
        <source>Waiting for reboot to complete</source>
        <translation>Warten auf Abschluss des Neustarts</translation>
    </message>
    <message>
        <source>Connection in progress - Module reconnect failed.</source>
        <translation>Verbindung wird bereits aufgebaut - Wiederverbindung mit dem Modul fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Verbindung wird wiederhergestellt...</translation>
    </message>
    <message>
        <source>Connected to the module.</source>
        <translation>Mit dem Modul verbunden.</translation>
    </message>
    <message>
        <source>Module update failed.</source>
        <translation>Aktualisierung des Moduls fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>SettingsFileCheck</name>
    <message>
        <source>%1 is not a settings file.</source>
        <translation>%1 ist keine Einstellungsdatei.</translation>
    </message>
    <message>
        <source>%1 holds no settings for a %3 module, only for another module type (%2).</source>
        <translation>%1 enthält keine Einstellungen für ein %3-Modul, nur für einen anderen Modultyp (%2).</translation>
    </message>
    <message>
        <source>%1: unknown key &quot;%2&quot; for a %3 module.</source>
        <translation>%1: unbekannter Schlüssel „%2“ für ein %3-Modul.</translation>
    </message>
    <message>
        <source>%1: there is no %2, and the module&apos;s value could not be read.</source>
        <translation>%1: %2 fehlt, und der Wert des Moduls konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1: %2 is &quot;%3&quot;, not an address mode (1 DHCP, 2 static).</source>
        <translation>%1: %2 ist „%3“, keine Adressart (1 DHCP, 2 statisch).</translation>
    </message>
    <message>
        <source>%1: %2: Invalid IP Address: &quot;%3&quot;.</source>
        <translation>%1: %2: Ungültige IP-Adresse: „%3“.</translation>
    </message>
    <message>
        <source>%1: %2: Invalid subnet mask: &quot;%3&quot;.</source>
        <translation>%1: %2: Ungültige Subnetzmaske: „%3“.</translation>
    </message>
    <message>
        <source>%1: %2: Invalid gateway address: &quot;%3&quot;.</source>
        <translation>%1: %2: Ungültige Gateway-Adresse: „%3“.</translation>
    </message>
    <message>
        <source>%1: %2 is &quot;%3&quot;, not 0 or 1.</source>
        <translation>%1: %2 ist „%3“, nicht 0 oder 1.</translation>
    </message>
</context>
<context>
    <name>UnknownUi</name>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Unknown Device</source>
        <translation>Unbekanntes Gerät</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>IP Address Type:</source>
        <translation>IP-Adresstyp:</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnetzmaske:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>UPnP Host:</source>
        <translation>UPnP-Host:</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>MAC Address:</source>
        <translation>MAC-Adresse:</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Installiert:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>System Name:</source>
        <translation>Systemname:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentifizierung:</translation>
    </message>
    <message>
        <source>Safeboot Version:</source>
        <translation>Safeboot-Version:</translation>
    </message>
    <message>
        <source>Bootloader Version:</source>
        <translation>Bootloader-Version:</translation>
    </message>
    <message>
        <source>Picture of the Unknown module</source>
        <translation>Bild des unbekannten Moduls</translation>
    </message>
    <message>
        <source>The module with its ports and status lamps</source>
        <translation>Das Modul mit seinen Anschlüssen und Statusanzeigen</translation>
    </message>
    <message>
        <source>USB port</source>
        <translation>USB-Anschluss</translation>
    </message>
    <message>
        <source>Port on the module picture</source>
        <translation>Anschluss auf dem Modulbild</translation>
    </message>
    <message>
        <source>LAN port</source>
        <translation>LAN-Anschluss</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN verbunden</translation>
    </message>
    <message>
        <source>State of the LAN link</source>
        <translation>Zustand der LAN-Verbindung</translation>
    </message>
    <message>
        <source>USB connected</source>
        <translation>USB verbunden</translation>
    </message>
    <message>
        <source>State of the USB link</source>
        <translation>Zustand der USB-Verbindung</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Open Web Page</source>
        <translation>&amp;Webseite öffnen</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>D&amp;urchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Set System Name</source>
        <translation>Systemname &amp;setzen</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>Dea&amp;ktivieren</translation>
    </message>
    <message>
        <source>Current IP address type</source>
        <translation>Aktueller IP-Adresstyp</translation>
    </message>
    <message>
        <source>The value the module uses now</source>
        <translation>Der Wert, den das Modul jetzt verwendet</translation>
    </message>
    <message>
        <source>Current IP address</source>
        <translation>Aktuelle IP-Adresse</translation>
    </message>
    <message>
        <source>Current subnet mask</source>
        <translation>Aktuelle Subnetzmaske</translation>
    </message>
    <message>
        <source>Current gateway</source>
        <translation>Aktuelles Gateway</translation>
    </message>
    <message>
        <source>Current UPnP host state</source>
        <translation>Aktueller Zustand des UPnP-Hosts</translation>
    </message>
</context>
<context>
    <name>UpdateCleanupThread</name>
    <message>
        <source>Update Failed: %1</source>
        <translation>Aktualisierung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Update Succeeded</source>
        <translation>Aktualisierung erfolgreich</translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <source>Update succeeded, but the firmware version of the %1 %2 did not change: %3 before the update, %4 after it</source>
        <translation>Aktualisierung erfolgreich, aber die Firmware-Version von %1 %2 hat sich nicht geändert: %3 vor der Aktualisierung, %4 danach</translation>
    </message>
</context>
<context>
    <name>UpdateFirmwareThread</name>
    <message>
        <source>File transfer failed</source>
        <translation>Dateiübertragung fehlgeschlagen</translation>
    </message>
    <message>
        <source>File verification request failed</source>
        <translation>Anforderung der Dateiprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>File verification failed</source>
        <translation>Dateiprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>File verification state query failed</source>
        <translation>Abfrage des Prüfstatus fehlgeschlagen</translation>
    </message>
    <message>
        <source>File verification state query failed.</source>
        <translation>Abfrage des Prüfstatus fehlgeschlagen.</translation>
    </message>
    <message>
        <source>File verification state set failed</source>
        <translation>Setzen des Prüfstatus fehlgeschlagen</translation>
    </message>
    <message>
        <source>Confirm Update</source>
        <translation>Aktualisierung bestätigen</translation>
    </message>
    <message>
        <source>Commit Uploaded File?</source>
        <translation>Hochgeladene Datei übernehmen?</translation>
    </message>
    <message>
        <source>Failed to commit firmware image</source>
        <translation>Übernahme des Firmware-Images fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed to commit firmware image.</source>
        <translation>Übernahme des Firmware-Images fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Failed querying firmware image commit state</source>
        <translation>Abfrage des Übernahmestatus des Firmware-Images fehlgeschlagen</translation>
    </message>
    <message>
        <source>Transferring file... </source>
        <translation>Datei wird übertragen... </translation>
    </message>
    <message>
        <source>File transfer aborted</source>
        <translation>Dateiübertragung abgebrochen</translation>
    </message>
    <message>
        <source>File transfer succeeded</source>
        <translation>Dateiübertragung erfolgreich</translation>
    </message>
    <message>
        <source>Verifying firmware image</source>
        <translation>Firmware-Image wird geprüft</translation>
    </message>
    <message>
        <source>Firmware image verified</source>
        <translation>Firmware-Image geprüft</translation>
    </message>
    <message>
        <source>Committing firmware image</source>
        <translation>Firmware-Image wird übernommen</translation>
    </message>
    <message>
        <source>Firmware update FAILED!</source>
        <translation>Firmware-Aktualisierung FEHLGESCHLAGEN!</translation>
    </message>
    <message>
        <source>Firmware image committed</source>
        <translation>Firmware-Image übernommen</translation>
    </message>
</context>
<context>
    <name>UpdateHistoryDialog</name>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Module Type</source>
        <translation>Modultyp</translation>
    </message>
    <message>
        <source>Firmware Before</source>
        <translation>Firmware vorher</translation>
    </message>
    <message>
        <source>Firmware After</source>
        <translation>Firmware nachher</translation>
    </message>
    <message>
        <source>Image File</source>
        <translation>Image-Datei</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Duration (s)</source>
        <translation>Dauer (s)</translation>
    </message>
    <message>
        <source>The update history %1 could not be read: %2</source>
        <translation>Der Aktualisierungsverlauf %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Damaged lines of the update history %1 skipped: %2.</source>
        <translation>Beschädigte Zeilen des Aktualisierungsverlaufs %1 übersprungen: %2.</translation>
    </message>
    <message>
        <source>No firmware updates are recorded in %1.</source>
        <translation>In %1 sind keine Firmware-Aktualisierungen verzeichnet.</translation>
    </message>
    <message>
        <source>Updates shown: %1 of %2 (%3).</source>
        <translation>Angezeigte Aktualisierungen: %1 von %2 (%3).</translation>
    </message>
    <message>
        <source>Export Update History</source>
        <translation>Aktualisierungsverlauf exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Updates exported to %1: %2.</source>
        <translation>Aktualisierungen nach %1 exportiert: %2.</translation>
    </message>
</context>
<context>
    <name>UpdateHistoryDialogUi</name>
    <message>
        <source>Update History</source>
        <translation>Aktualisierungsverlauf</translation>
    </message>
    <message>
        <source>&amp;Serial number:</source>
        <translation>Serien&amp;nummer:</translation>
    </message>
    <message>
        <source>Serial number filter</source>
        <translation>Filter für die Seriennummer</translation>
    </message>
    <message>
        <source>Shows only the updates of modules whose serial number contains this text</source>
        <translation>Zeigt nur die Aktualisierungen von Modulen, deren Seriennummer diesen Text enthält</translation>
    </message>
    <message>
        <source>Part of a serial number</source>
        <translation>Teil einer Seriennummer</translation>
    </message>
    <message>
        <source>Firmware updates</source>
        <translation>Firmware-Aktualisierungen</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV exportieren</translation>
    </message>
    <message>
        <source>Writes the updates shown to a CSV file</source>
        <translation>Schreibt die angezeigten Aktualisierungen in eine CSV-Datei</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>CSV &amp;exportieren...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>VarkUi</name>
    <message>
        <source>USB
Config</source>
        <translation>USB
Konfig.</translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source> SDI</source>
        <translation> SDI</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>USB
Storage</source>
        <translation>USB-
Speicher</translation>
    </message>
    <message>
        <source>SD
Card</source>
        <translation>SD-
Karte</translation>
    </message>
    <message>
        <source>Power
Status</source>
        <translation>Strom-
status</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>IP Address Type:</source>
        <translation>IP-Adresstyp:</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnetzmaske:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>UPnP Host:</source>
        <translation>UPnP-Host:</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>MAC Address:</source>
        <translation>MAC-Adresse:</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Installiert:</translation>
    </message>
    <message>
        <source>Unknown Version</source>
        <translation>Unbekannte Version</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <source>For latest firmware:</source>
        <translation>Neueste Firmware:</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>System Name:</source>
        <translation>Systemname:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentifizierung:</translation>
    </message>
    <message>
        <source>Safeboot Version:</source>
        <translation>Safeboot-Version:</translation>
    </message>
    <message>
        <source>Bootloader Version:</source>
        <translation>Bootloader-Version:</translation>
    </message>
    <message>
        <source>Picture of the VARK</source>
        <translation>Bild des VARK</translation>
    </message>
    <message>
        <source>The module with its ports and status lamps</source>
        <translation>Das Modul mit seinen Anschlüssen und Statusanzeigen</translation>
    </message>
    <message>
        <source>USB configuration port</source>
        <translation>USB-Konfigurationsanschluss</translation>
    </message>
    <message>
        <source>Port on the module picture</source>
        <translation>Anschluss auf dem Modulbild</translation>
    </message>
    <message>
        <source>LAN port</source>
        <translation>LAN-Anschluss</translation>
    </message>
    <message>
        <source>HDMI port</source>
        <translation>HDMI-Anschluss</translation>
    </message>
    <message>
        <source>SDI port</source>
        <translation>SDI-Anschluss</translation>
    </message>
    <message>
        <source>Audio port</source>
        <translation>Audioanschluss</translation>
    </message>
    <message>
        <source>USB storage port</source>
        <translation>USB-Speicheranschluss</translation>
    </message>
    <message>
        <source>SD card slot</source>
        <translation>SD-Kartensteckplatz</translation>
    </message>
    <message>
        <source>Slot on the module picture</source>
        <translation>Steckplatz auf dem Modulbild</translation>
    </message>
    <message>
        <source>Power status lamp</source>
        <translation>Betriebsanzeige</translation>
    </message>
    <message>
        <source>Lamp on the module picture</source>
        <translation>Anzeige auf dem Modulbild</translation>
    </message>
    <message>
        <source>Lights while the module has power</source>
        <translation>Leuchtet, solange das Modul mit Strom versorgt wird</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN verbunden</translation>
    </message>
    <message>
        <source>State of the LAN link</source>
        <translation>Zustand der LAN-Verbindung</translation>
    </message>
    <message>
        <source>USB connected</source>
        <translation>USB verbunden</translation>
    </message>
    <message>
        <source>State of the USB link</source>
        <translation>Zustand der USB-Verbindung</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Open Web Page</source>
        <translation>&amp;Webseite öffnen</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>D&amp;urchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Set System Name</source>
        <translation>Systemname &amp;setzen</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>Dea&amp;ktivieren</translation>
    </message>
    <message>
        <source>Current IP address type</source>
        <translation>Aktueller IP-Adresstyp</translation>
    </message>
    <message>
        <source>The value the module uses now</source>
        <translation>Der Wert, den das Modul jetzt verwendet</translation>
    </message>
    <message>
        <source>Current IP address</source>
        <translation>Aktuelle IP-Adresse</translation>
    </message>
    <message>
        <source>Current subnet mask</source>
        <translation>Aktuelle Subnetzmaske</translation>
    </message>
    <message>
        <source>Current gateway</source>
        <translation>Aktuelles Gateway</translation>
    </message>
    <message>
        <source>Current UPnP host state</source>
        <translation>Aktueller Zustand des UPnP-Hosts</translation>
    </message>
</context>
<context>
    <name>ZarnHdmiUi</name>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Control
LAN</source>
        <translation>Steuer-
LAN</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source>Media
LAN</source>
        <translation>Medien-
LAN</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Power
Status</source>
        <translation>Strom-
status</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Control Network</source>
        <translation>Steuer-LAN</translation>
    </message>
    <message>
        <source>IP Address Type:</source>
        <translation>IP-Adresstyp:</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnetzmaske:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>UPnP Host:</source>
        <translation>UPnP-Host:</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>MAC Address:</source>
        <translation>MAC-Adresse:</translation>
    </message>
    <message>
        <source>Media Network</source>
        <translation>Medien-LAN</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Installiert:</translation>
    </message>
    <message>
        <source>Unknown Version</source>
        <translation>Unbekannte Version</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <source>For latest firmware:</source>
        <translation>Neueste Firmware:</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>System Name:</source>
        <translation>Systemname:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentifizierung:</translation>
    </message>
    <message>
        <source>Safeboot Version:</source>
        <translation>Safeboot-Version:</translation>
    </message>
    <message>
        <source>Bootloader Version:</source>
        <translation>Bootloader-Version:</translation>
    </message>
    <message>
        <source>Picture of the ZARN-HDMI</source>
        <translation>Bild des ZARN-HDMI</translation>
    </message>
    <message>
        <source>The module with its ports and status lamps</source>
        <translation>Das Modul mit seinen Anschlüssen und Statusanzeigen</translation>
    </message>
    <message>
        <source>USB configuration port</source>
        <translation>USB-Konfigurationsanschluss</translation>
    </message>
    <message>
        <source>Port on the module picture</source>
        <translation>Anschluss auf dem Modulbild</translation>
    </message>
    <message>
        <source>LAN port</source>
        <translation>LAN-Anschluss</translation>
    </message>
    <message>
        <source>HDMI port</source>
        <translation>HDMI-Anschluss</translation>
    </message>
    <message>
        <source>Media LAN port</source>
        <translation>Medien-LAN-Anschluss</translation>
    </message>
    <message>
        <source>Audio port</source>
        <translation>Audioanschluss</translation>
    </message>
    <message>
        <source>Power status lamp</source>
        <translation>Betriebsanzeige</translation>
    </message>
    <message>
        <source>Lamp on the module picture</source>
        <translation>Anzeige auf dem Modulbild</translation>
    </message>
    <message>
        <source>Lights while the module has power</source>
        <translation>Leuchtet, solange das Modul mit Strom versorgt wird</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN verbunden</translation>
    </message>
    <message>
        <source>State of the LAN link</source>
        <translation>Zustand der LAN-Verbindung</translation>
    </message>
    <message>
        <source>USB connected</source>
        <translation>USB verbunden</translation>
    </message>
    <message>
        <source>State of the USB link</source>
        <translation>Zustand der USB-Verbindung</translation>
    </message>
    <message>
        <source>Media LAN connected</source>
        <translation>Medien-LAN verbunden</translation>
    </message>
    <message>
        <source>State of the media LAN link</source>
        <translation>Zustand der Medien-LAN-Verbindung</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Open Web Page</source>
        <translation>&amp;Webseite öffnen</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>D&amp;urchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Set System Name</source>
        <translation>Systemname &amp;setzen</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>Dea&amp;ktivieren</translation>
    </message>
    <message>
        <source>Current IP address type</source>
        <translation>Aktueller IP-Adresstyp</translation>
    </message>
    <message>
        <source>The value the module uses now</source>
        <translation>Der Wert, den das Modul jetzt verwendet</translation>
    </message>
    <message>
        <source>Current IP address</source>
        <translation>Aktuelle IP-Adresse</translation>
    </message>
    <message>
        <source>Current subnet mask</source>
        <translation>Aktuelle Subnetzmaske</translation>
    </message>
    <message>
        <source>Current gateway</source>
        <translation>Aktuelles Gateway</translation>
    </message>
    <message>
        <source>Current UPnP host state</source>
        <translation>Aktueller Zustand des UPnP-Hosts</translation>
    </message>
    <message>
        <source>The value the module uses now on the media LAN</source>
        <translation>Der Wert, den das Modul jetzt im Medien-LAN verwendet</translation>
    </message>
</context>
<context>
    <name>ZarnSdiUi</name>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Control
LAN</source>
        <translation>Steuer-
LAN</translation>
    </message>
    <message>
        <source>SDI</source>
        <translation>SDI</translation>
    </message>
    <message>
        <source>Media
LAN</source>
        <translation>Medien-
LAN</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Power
Status</source>
        <translation>Strom-
status</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Control Network</source>
        <translation>Steuer-LAN</translation>
    </message>
    <message>
        <source>IP Address Type:</source>
        <translation>IP-Adresstyp:</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnetzmaske:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>UPnP Host:</source>
        <translation>UPnP-Host:</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>MAC Address:</source>
        <translation>MAC-Adresse:</translation>
    </message>
    <message>
        <source>Media Network</source>
        <translation>Medien-LAN</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Installiert:</translation>
    </message>
    <message>
        <source>Unknown Version</source>
        <translation>Unbekannte Version</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <source>For latest firmware:</source>
        <translation>Neueste Firmware:</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>System Name:</source>
        <translation>Systemname:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentifizierung:</translation>
    </message>
    <message>
        <source>Safeboot Version:</source>
        <translation>Safeboot-Version:</translation>
    </message>
    <message>
        <source>Bootloader Version:</source>
        <translation>Bootloader-Version:</translation>
    </message>
    <message>
        <source>Picture of the ZARN-SDI</source>
        <translation>Bild des ZARN-SDI</translation>
    </message>
    <message>
        <source>The module with its ports and status lamps</source>
        <translation>Das Modul mit seinen Anschlüssen und Statusanzeigen</translation>
    </message>
    <message>
        <source>USB configuration port</source>
        <translation>USB-Konfigurationsanschluss</translation>
    </message>
    <message>
        <source>Port on the module picture</source>
        <translation>Anschluss auf dem Modulbild</translation>
    </message>
    <message>
        <source>LAN port</source>
        <translation>LAN-Anschluss</translation>
    </message>
    <message>
        <source>SDI port</source>
        <translation>SDI-Anschluss</translation>
    </message>
    <message>
        <source>Media LAN port</source>
        <translation>Medien-LAN-Anschluss</translation>
    </message>
    <message>
        <source>Audio port</source>
        <translation>Audioanschluss</translation>
    </message>
    <message>
        <source>Power status lamp</source>
        <translation>Betriebsanzeige</translation>
    </message>
    <message>
        <source>Lamp on the module picture</source>
        <translation>Anzeige auf dem Modulbild</translation>
    </message>
    <message>
        <source>Lights while the module has power</source>
        <translation>Leuchtet, solange das Modul mit Strom versorgt wird</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN verbunden</translation>
    </message>
    <message>
        <source>State of the LAN link</source>
        <translation>Zustand der LAN-Verbindung</translation>
    </message>
    <message>
        <source>USB connected</source>
        <translation>USB verbunden</translation>
    </message>
    <message>
        <source>State of the USB link</source>
        <translation>Zustand der USB-Verbindung</translation>
    </message>
    <message>
        <source>Media LAN connected</source>
        <translation>Medien-LAN verbunden</translation>
    </message>
    <message>
        <source>State of the media LAN link</source>
        <translation>Zustand der Medien-LAN-Verbindung</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Open Web Page</source>
        <translation>&amp;Webseite öffnen</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>D&amp;urchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Set System Name</source>
        <translation>Systemname &amp;setzen</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>Dea&amp;ktivieren</translation>
    </message>
    <message>
        <source>Current IP address type</source>
        <translation>Aktueller IP-Adresstyp</translation>
    </message>
    <message>
        <source>The value the module uses now</source>
        <translation>Der Wert, den das Modul jetzt verwendet</translation>
    </message>
    <message>
        <source>Current IP address</source>
        <translation>Aktuelle IP-Adresse</translation>
    </message>
    <message>
        <source>Current subnet mask</source>
        <translation>Aktuelle Subnetzmaske</translation>
    </message>
    <message>
        <source>Current gateway</source>
        <translation>Aktuelles Gateway</translation>
    </message>
    <message>
        <source>Current UPnP host state</source>
        <translation>Aktueller Zustand des UPnP-Hosts</translation>
    </message>
    <message>
        <source>The value the module uses now on the media LAN</source>
        <translation>Der Wert, den das Modul jetzt im Medien-LAN verwendet</translation>
    </message>
</context>
<context>
    <name>ZorLinkUi</name>
    <message>
        <source>USB Config</source>
        <translation>USB-Konfig.</translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Port 1</source>
        <translation>Port 1</translation>
    </message>
    <message>
        <source>Port 2</source>
        <translation>Port 2</translation>
    </message>
    <message>
        <source>Port 3</source>
        <translation>Port 3</translation>
    </message>
    <message>
        <source>Port 4</source>
        <translation>Port 4</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>IP Address Type:</source>
        <translation>IP-Adresstyp:</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnetzmaske:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>UPnP Host:</source>
        <translation>UPnP-Host:</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>MAC Address:</source>
        <translation>MAC-Adresse:</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Installiert:</translation>
    </message>
    <message>
        <source>Unknown Version</source>
        <translation>Unbekannte Version</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <source>For latest firmware:</source>
        <translation>Neueste Firmware:</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>System Name:</source>
        <translation>Systemname:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentifizierung:</translation>
    </message>
    <message>
        <source>Safeboot Version:</source>
        <translation>Safeboot-Version:</translation>
    </message>
    <message>
        <source>Bootloader Version:</source>
        <translation>Bootloader-Version:</translation>
    </message>
    <message>
        <source>Picture of the Zor-Link</source>
        <translation>Bild des Zor-Link</translation>
    </message>
    <message>
        <source>The module with its ports and status lamps</source>
        <translation>Das Modul mit seinen Anschlüssen und Statusanzeigen</translation>
    </message>
    <message>
        <source>USB configuration port</source>
        <translation>USB-Konfigurationsanschluss</translation>
    </message>
    <message>
        <source>Port on the module picture</source>
        <translation>Anschluss auf dem Modulbild</translation>
    </message>
    <message>
        <source>LAN port</source>
        <translation>LAN-Anschluss</translation>
    </message>
    <message>
        <source>Ready lamp</source>
        <translation>Bereitschaftsanzeige</translation>
    </message>
    <message>
        <source>Lamp on the module picture</source>
        <translation>Anzeige auf dem Modulbild</translation>
    </message>
    <message>
        <source>USB port 1</source>
        <translation>USB-Anschluss 1</translation>
    </message>
    <message>
        <source>USB port 2</source>
        <translation>USB-Anschluss 2</translation>
    </message>
    <message>
        <source>USB port 3</source>
        <translation>USB-Anschluss 3</translation>
    </message>
    <message>
        <source>USB port 4</source>
        <translation>USB-Anschluss 4</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN verbunden</translation>
    </message>
    <message>
        <source>State of the LAN link</source>
        <translation>Zustand der LAN-Verbindung</translation>
    </message>
    <message>
        <source>USB connected</source>
        <translation>USB verbunden</translation>
    </message>
    <message>
        <source>State of the USB link</source>
        <translation>Zustand der USB-Verbindung</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Open Web Page</source>
        <translation>&amp;Webseite öffnen</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>D&amp;urchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Set System Name</source>
        <translation>Systemname &amp;setzen</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>Dea&amp;ktivieren</translation>
    </message>
    <message>
        <source>Current IP address type</source>
        <translation>Aktueller IP-Adresstyp</translation>
    </message>
    <message>
        <source>The value the module uses now</source>
        <translation>Der Wert, den das Modul jetzt verwendet</translation>
    </message>
    <message>
        <source>Current IP address</source>
        <translation>Aktuelle IP-Adresse</translation>
    </message>
    <message>
        <source>Current subnet mask</source>
        <translation>Aktuelle Subnetzmaske</translation>
    </message>
    <message>
        <source>Current gateway</source>
        <translation>Aktuelles Gateway</translation>
    </message>
    <message>
        <source>Current UPnP host state</source>
        <translation>Aktueller Zustand des UPnP-Hosts</translation>
    </message>
</context>
</TS>
