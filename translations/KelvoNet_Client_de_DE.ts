<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Error</name>
    <message>
        <source>Connection was refused!</source>
        <translation>Verbindung wurde abgelehnt!</translation>
    </message>
    <message>
        <source>Connection was closed!</source>
        <translation>Verbindung wurde geschlossen!</translation>
    </message>
    <message>
        <source>The host was not found!</source>
        <translation>Der Host wurde nicht gefunden!</translation>
    </message>
    <message>
        <source>Access error!</source>
        <translation>Zugriffsfehler!</translation>
    </message>
    <message>
        <source>Not enough system resources!</source>
        <translation>Nicht genügend Systemressourcen!</translation>
    </message>
    <message>
        <source>The operation timed out!</source>
        <translation>Zeitüberschreitung bei der Operation!</translation>
    </message>
    <message>
        <source>The datagram is too large!</source>
        <translation>Das Datagramm ist zu groß!</translation>
    </message>
    <message>
        <source>Network error!</source>
        <translation>Netzwerkfehler!</translation>
    </message>
    <message>
        <source>The address is in use!</source>
        <translation>Die Adresse wird bereits verwendet!</translation>
    </message>
    <message>
        <source>The address is not available!</source>
        <translation>Die Adresse ist nicht verfügbar!</translation>
    </message>
    <message>
        <source>The operation is not supported!</source>
        <translation>Die Operation wird nicht unterstützt!</translation>
    </message>
    <message>
        <source>The proxy requires authentication!</source>
        <translation>Der Proxy verlangt eine Authentifizierung!</translation>
    </message>
    <message>
        <source>Handshake has failed!</source>
        <translation>Handshake fehlgeschlagen!</translation>
    </message>
    <message>
        <source>The previous operation is not finished!</source>
        <translation>Die vorherige Operation ist noch nicht abgeschlossen!</translation>
    </message>
    <message>
        <source>The proxy connection was denied!</source>
        <translation>Die Verbindung zum Proxy wurde verweigert!</translation>
    </message>
    <message>
        <source>The connection to the proxy was closed!</source>
        <translation>Die Verbindung zum Proxy wurde geschlossen!</translation>
    </message>
    <message>
        <source>The connection to the proxy timed out!</source>
        <translation>Zeitüberschreitung bei der Verbindung zum Proxy!</translation>
    </message>
    <message>
        <source>The proxy was not found!</source>
        <translation>Der Proxy wurde nicht gefunden!</translation>
    </message>
    <message>
        <source>Protocol error!</source>
        <translation>Protokollfehler!</translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation>Unbekannter Fehler!</translation>
    </message>
    <message>
        <source>The connection was refused by the peer (or timed out).</source>
        <translation>Die Verbindung wurde von der Gegenstelle abgelehnt (oder hat das Zeitlimit überschritten).</translation>
    </message>
    <message>
        <source>The remote host closed the connection.</source>
        <translation>Der entfernte Host hat die Verbindung geschlossen.</translation>
    </message>
    <message>
        <source>The host address was not found.</source>
        <translation>Die Adresse des Hosts wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The operation failed because the application lacked the required privileges.</source>
        <translation>Die Operation ist fehlgeschlagen, weil der Anwendung die nötigen Rechte fehlen.</translation>
    </message>
    <message>
        <source>The local system ran out of resources</source>
        <translation>Das lokale System hat keine Ressourcen mehr</translation>
    </message>
    <message>
        <source>The operation timed out.</source>
        <translation>Die Operation hat das Zeitlimit überschritten.</translation>
    </message>
    <message>
        <source>The datagram was larger than the operating system&apos;s limit.</source>
        <translation>Das Datagramm war größer als die Grenze des Betriebssystems.</translation>
    </message>
    <message>
        <source>An error occurred with the network.</source>
        <translation>Im Netzwerk ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>The address specified is already in use and was set to be exclusive.</source>
        <translation>Die angegebene Adresse wird bereits verwendet und ist exklusiv belegt.</translation>
    </message>
    <message>
        <source>The address specified does not belong to the host.</source>
        <translation>Die angegebene Adresse gehört nicht zu diesem Host.</translation>
    </message>
    <message>
        <source>The requested operation is not supported by the local operating system.</source>
        <translation>Die angeforderte Operation wird vom lokalen Betriebssystem nicht unterstützt.</translation>
    </message>
    <message>
        <source>The communication is using a proxy, and the proxy requires authentication.</source>
        <translation>Die Verbindung läuft über einen Proxy, der eine Authentifizierung verlangt.</translation>
    </message>
    <message>
        <source>The handshake failed, so the connection was closed.</source>
        <translation>Der Handshake ist fehlgeschlagen, daher wurde die Verbindung geschlossen.</translation>
    </message>
    <message>
        <source>The last operation attempted has not finished yet (still in progress in the background).</source>
        <translation>Die zuletzt versuchte Operation ist noch nicht abgeschlossen (sie läuft noch im Hintergrund).</translation>
    </message>
    <message>
        <source>Could not contact the proxy server because the connection to that server was denied.</source>
        <translation>Der Proxy-Server war nicht erreichbar, weil die Verbindung zu ihm verweigert wurde.</translation>
    </message>
    <message>
        <source>The connection to the proxy server was closed unexpectedly (before the connection to the final peer was established).</source>
        <translation>Die Verbindung zum Proxy-Server wurde unerwartet geschlossen (bevor die Verbindung zur Gegenstelle hergestellt war).</translation>
    </message>
    <message>
        <source>The connection to the proxy server timed out or the proxy server stopped responding in the authentication phase.</source>
        <translation>Die Verbindung zum Proxy-Server hat das Zeitlimit überschritten, oder der Proxy-Server antwortet in der Authentifizierungsphase nicht mehr.</translation>
    </message>
    <message>
        <source>The proxy address was not found.</source>
        <translation>Die Adresse des Proxys wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The connection negotiation with the proxy server because the response from the proxy server could not be understood.</source>
        <translation>Die Aushandlung der Verbindung mit dem Proxy-Server ist fehlgeschlagen, weil seine Antwort nicht verstanden wurde.</translation>
    </message>
    <message>
        <source>An unidentified error occurred.</source>
        <translation>Ein nicht näher bestimmter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>The gateway asked for the HMAC method.</source>
        <translation>Das Gateway verlangt die HMAC-Methode.</translation>
    </message>
    <message>
        <source>The gateway asked for the numeric password method.</source>
        <translation>Das Gateway verlangt die Methode mit numerischem Passwort.</translation>
    </message>
    <message>
        <source>The gateway refused the password.</source>
        <translation>Das Gateway hat das Passwort abgelehnt.</translation>
    </message>
    <message>
        <source>No acknowledge for %1 within %2 s</source>
        <translation>Keine Bestätigung für %1 innerhalb von %2 s</translation>
    </message>
    <message>
        <source>No greeting from the gateway within %1 s.</source>
        <translation>Keine Begrüßung vom Gateway innerhalb von %1 s.</translation>
    </message>
    <message>
        <source>Cut off while waiting for the gateway&apos;s greeting.</source>
        <translation>Getrennt beim Warten auf die Begrüßung des Gateways.</translation>
    </message>
    <message>
        <source>No answer to the connection type within %1 s.</source>
        <translation>Keine Antwort auf den Verbindungstyp innerhalb von %1 s.</translation>
    </message>
    <message>
        <source>Cut off while waiting for the answer to the connection type.</source>
        <translation>Getrennt beim Warten auf die Antwort auf den Verbindungstyp.</translation>
    </message>
    <message>
        <source>No answer to the password within %1 s.</source>
        <translation>Keine Antwort auf das Passwort innerhalb von %1 s.</translation>
    </message>
    <message>
        <source>Cut off while waiting for the answer to the password.</source>
        <translation>Getrennt beim Warten auf die Antwort auf das Passwort.</translation>
    </message>
    <message>
        <source>No HMAC challenge from the gateway within %1 s.</source>
        <translation>Keine HMAC-Challenge vom Gateway innerhalb von %1 s.</translation>
    </message>
    <message>
        <source>Cut off while waiting for the gateway&apos;s HMAC challenge.</source>
        <translation>Getrennt beim Warten auf die HMAC-Challenge des Gateways.</translation>
    </message>
    <message>
        <source>No HMAC proof from the gateway within %1 s.</source>
        <translation>Kein HMAC-Nachweis vom Gateway innerhalb von %1 s.</translation>
    </message>
    <message>
        <source>Cut off while waiting for the gateway&apos;s HMAC proof.</source>
        <translation>Getrennt beim Warten auf den HMAC-Nachweis des Gateways.</translation>
    </message>
</context>
<context>
    <name>Velmar::KelvoDriver::Protocol</name>
    <message>
        <source>The gateway asked for the HMAC method.</source>
        <translation type="vanished">Das Gateway hat die HMAC-Methode verlangt.</translation>
    </message>
    <message>
        <source>The gateway asked for the numeric password method.</source>
        <translation type="vanished">Das Gateway hat die Methode mit numerischem Passwort verlangt.</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::ConnectionInputs</name>
    <message>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Hide the password</source>
        <translation>Passwort verbergen</translation>
    </message>
    <message>
        <source>Show the password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Remote Host</source>
        <translation>Entfernter Host</translation>
    </message>
    <message>
        <source>Remote Password</source>
        <translation>Entferntes Passwort</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::KelvoTab</name>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Ereignis</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::LogExporter</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::LogModel</name>
    <message>
        <source>Date Time</source>
        <translation>Datum Uhrzeit</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Open Message</source>
        <translation>Nachricht</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::LogView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::MainWindow</name>
    <message>
        <source>English</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Create a new tester&apos;s window</source>
        <translation>Ein neues Testerfenster anlegen</translation>
    </message>
    <message>
        <source>&amp;Clear Settings</source>
        <translation>Einstellungen &amp;löschen</translation>
    </message>
    <message>
        <source>Clear settings file.</source>
        <translation>Die Einstellungsdatei leeren.</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Die Anwendung beenden</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Close the active tester&apos;s window</source>
        <translation>Das aktive Testerfenster schließen</translation>
    </message>
    <message>
        <source>Close &amp;All</source>
        <translation>&amp;Alle schließen</translation>
    </message>
    <message>
        <source>Close all the windows</source>
        <translation>Alle Fenster schließen</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>Tile the windows</source>
        <translation>Die Fenster nebeneinander anordnen</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Überlappend</translation>
    </message>
    <message>
        <source>Cascade the windows</source>
        <translation>Die Fenster überlappend anordnen</translation>
    </message>
    <message>
        <source>Ne&amp;xt</source>
        <translation>Nä&amp;chstes</translation>
    </message>
    <message>
        <source>Move the focus to the next tester&apos;s window</source>
        <translation>Zum nächsten Testerfenster wechseln</translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation>&amp;Vorheriges</translation>
    </message>
    <message>
        <source>Move the focus to the previous tester&apos;s window</source>
        <translation>Zum vorherigen Testerfenster wechseln</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>KelvoNet Client</source>
        <translation>KelvoNet Client</translation>
    </message>
    <message>
        <source>No tester&apos;s window is active.</source>
        <translation>Kein Testerfenster ist aktiv.</translation>
    </message>
    <message>
        <source>Export Log</source>
        <translation>Protokoll exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Log saved to %1</source>
        <translation>Protokoll gespeichert unter %1</translation>
    </message>
    <message>
        <source>&amp;Export Log…</source>
        <translation>Protokoll &amp;exportieren…</translation>
    </message>
    <message>
        <source>Save the log of the active tester&apos;s window as CSV</source>
        <translation>Das Protokoll des aktiven Testerfensters als CSV speichern</translation>
    </message>
    <message>
        <source>KelvoNet Client %1</source>
        <translation>KelvoNet Client %1</translation>
    </message>
    <message>
        <source>A test bench for home-automation gateways that speak KelvoNet.</source>
        <translation>Ein Prüfstand für Gateways der Hausautomation, die KelvoNet sprechen.</translation>
    </message>
    <message>
        <source>Qt %1</source>
        <translation>Qt %1</translation>
    </message>
    <message>
        <source>Licence: %1</source>
        <translation>Lizenz: %1</translation>
    </message>
    <message>
        <source>About KelvoNet Client</source>
        <translation>Über KelvoNet Client</translation>
    </message>
    <message>
        <source>&amp;About KelvoNet Client</source>
        <translation>&amp;Über KelvoNet Client</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and licence</source>
        <translation>Version und Lizenz des Programms anzeigen</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>Show the version of the Qt library</source>
        <translation>Version der Qt-Bibliothek anzeigen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::SendLine</name>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Schleife</translation>
    </message>
    <message>
        <source>Queue %1</source>
        <translation>Schlange %1</translation>
    </message>
    <message>
        <source> sec</source>
        <translation> s</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::StatusPanel</name>
    <message>
        <source>Close Send</source>
        <translation>Senden beenden</translation>
    </message>
    <message>
        <source>Open Event</source>
        <translation>Ereignisse öffnen</translation>
    </message>
    <message>
        <source>Event Disconnected 
%1</source>
        <translation>Ereignisse getrennt 
%1</translation>
    </message>
    <message>
        <source>Event Disconnected</source>
        <translation>Ereignisse getrennt</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbinde...</translation>
    </message>
    <message>
        <source>Closing...</source>
        <translation>Schließe...</translation>
    </message>
    <message>
        <source>Close Event</source>
        <translation>Ereignisse schließen</translation>
    </message>
    <message>
        <source>Authenticating...</source>
        <translation>Authentifiziere...</translation>
    </message>
    <message>
        <source>Event Connected</source>
        <translation>Ereignisse verbunden</translation>
    </message>
    <message>
        <source>Event Invalid port: %1</source>
        <translation>Ereignisse: ungültiger Port: %1</translation>
    </message>
    <message>
        <source>Event Invalid password: digits only without HMAC</source>
        <translation>Ereignisse: ungültiges Passwort: ohne HMAC nur Ziffern</translation>
    </message>
    <message>
        <source>Disconnected 
%1</source>
        <translation>getrennt 
%1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>getrennt</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>Invalid port: %1</source>
        <translation>ungültiger Port: %1</translation>
    </message>
    <message>
        <source>Invalid password: digits only without HMAC</source>
        <translation>ungültiges Passwort: ohne HMAC nur Ziffern</translation>
    </message>
    <message>
        <source>line %1: no frame to send</source>
        <translation>Zeile %1: kein Frame zum Senden</translation>
    </message>
    <message>
        <source>line %1: frame too short to send: %2</source>
        <translation>Zeile %1: Frame zu kurz zum Senden: %2</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::TesterWindow</name>
    <message>
        <source>Client %1</source>
        <translation>Client %1</translation>
    </message>
</context>
<context>
    <name>Velmar::Utilities::OutputFile</name>
    <message>
        <source>it is a symbolic link</source>
        <translation>es ist ein symbolischer Link</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>it belongs to another user</source>
        <translation>es gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>it exists</source>
        <translation>es existiert bereits</translation>
    </message>
    <message>
        <source>it is not a regular file of this user</source>
        <translation>es ist keine reguläre Datei dieses Benutzers</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>die Datei ist nicht geöffnet</translation>
    </message>
</context>
</TS>
