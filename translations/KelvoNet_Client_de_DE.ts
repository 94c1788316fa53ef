<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DeviceCommand</name>
    <message>
        <source>Lights</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>Dimmers</source>
        <translation>Dimmer</translation>
    </message>
    <message>
        <source>Shutters</source>
        <translation>Rollläden</translation>
    </message>
    <message>
        <source>Zones</source>
        <translation>Zonen</translation>
    </message>
    <message>
        <source>Air conditioners</source>
        <translation>Klimageräte</translation>
    </message>
    <message>
        <source>Amplifiers</source>
        <translation>Verstärker</translation>
    </message>
    <message>
        <source>Scenarios</source>
        <translation>Szenarien</translation>
    </message>
    <message>
        <source>%1 must be true or false.</source>
        <translation>%1 muss true oder false sein.</translation>
    </message>
    <message>
        <source>%1 must be a whole number.</source>
        <translation>%1 muss eine ganze Zahl sein.</translation>
    </message>
    <message>
        <source>%1 must be from %2 to %3.</source>
        <translation>%1 muss zwischen %2 und %3 liegen.</translation>
    </message>
    <message>
        <source>%1 must be a finite number.</source>
        <translation>%1 muss eine endliche Zahl sein.</translation>
    </message>
    <message>
        <source>%1 must be one of: %2.</source>
        <translation>%1 muss einer der folgenden Werte sein: %2.</translation>
    </message>
    <message>
        <source>%1 and %2 contradict each other.</source>
        <translation>%1 und %2 widersprechen sich.</translation>
    </message>
    <message>
        <source>&quot;mode&quot;: &quot;manual&quot; needs a &quot;setpoint&quot;.</source>
        <translation>&quot;mode&quot;: &quot;manual&quot; braucht einen &quot;setpoint&quot;.</translation>
    </message>
    <message>
        <source>The device holds no scenario.</source>
        <translation>Das Gerät enthält kein Szenario.</translation>
    </message>
    <message>
        <source>The device runs scenario %1 only.</source>
        <translation>Das Gerät führt nur Szenario %1 aus.</translation>
    </message>
    <message>
        <source>This device takes no commands.</source>
        <translation>Dieses Gerät nimmt keine Befehle an.</translation>
    </message>
    <message>
        <source>The command is empty.</source>
        <translation>Der Befehl ist leer.</translation>
    </message>
    <message>
        <source>%1 is not a command.</source>
        <translation>%1 ist kein Befehl.</translation>
    </message>
    <message>
        <source>%1 take no %2 command.</source>
        <translation>%1: der Befehl %2 ist nicht vorgesehen.</translation>
    </message>
    <message>
        <source>The device has no bus address to send the command to.</source>
        <translation>Das Gerät hat keine Busadresse, an die der Befehl gehen könnte.</translation>
    </message>
    <message>
        <source>The command cannot be written as a frame for this device.</source>
        <translation>Der Befehl lässt sich für dieses Gerät nicht als Telegramm schreiben.</translation>
    </message>
</context>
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
    <name>Velmar::Commissioning::PlantSession</name>
    <message>
        <source>The gateway has no network address to connect to.</source>
        <translation>Das Gateway hat keine Netzwerkadresse für die Verbindung.</translation>
    </message>
    <message>
        <source>The session was closed.</source>
        <translation>Die Sitzung wurde geschlossen.</translation>
    </message>
    <message>
        <source>The gateway has no device %1.</source>
        <translation>Das Gateway hat kein Gerät %1.</translation>
    </message>
    <message>
        <source>The gateway is not connected.</source>
        <translation>Das Gateway ist nicht verbunden.</translation>
    </message>
    <message>
        <source>The frame is longer than %1 characters.</source>
        <translation>Das Telegramm ist länger als %1 Zeichen.</translation>
    </message>
    <message>
        <source>A frame holds only printable ASCII characters.</source>
        <translation>Ein Telegramm enthält nur druckbare ASCII-Zeichen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a command frame.</source>
        <translation>&quot;%1&quot; ist kein Befehlstelegramm.</translation>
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
    <name>Velmar::Tester::AddressEditor</name>
    <message>
        <source>%1 (not allowed)</source>
        <translation>%1 (nicht erlaubt)</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Ebene</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::ConnectDialog</name>
    <message>
        <source>HMAC authentication</source>
        <translation>HMAC-Authentifizierung</translation>
    </message>
    <message>
        <source>Connect to %1</source>
        <translation>Mit %1 verbinden</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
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
    <name>Velmar::Tester::DeviceControls</name>
    <message>
        <source>Switch</source>
        <translation>Schalter</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Bewegen</translation>
    </message>
    <message>
        <source>Set point</source>
        <translation>Sollwert</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Betriebsart</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation>Szenario</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Leistung</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>This month</source>
        <translation>Dieser Monat</translation>
    </message>
    <message>
        <source>The gateway is not connected.</source>
        <translation>Das Gateway ist nicht verbunden.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatik</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Protection</source>
        <translation>Schutzbetrieb</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Heating</source>
        <translation>Heizen</translation>
    </message>
    <message>
        <source>Cooling</source>
        <translation>Kühlen</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Lüften</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>Entfeuchten</translation>
    </message>
    <message>
        <source>State unknown</source>
        <translation>Zustand unbekannt</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>level %1 %</source>
        <translation>Helligkeit %1 %</translation>
    </message>
    <message>
        <source>going up</source>
        <translation>fährt auf</translation>
    </message>
    <message>
        <source>going down</source>
        <translation>fährt ab</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>temperature %1 °C</source>
        <translation>Temperatur %1 °C</translation>
    </message>
    <message>
        <source>set point %1 °C</source>
        <translation>Sollwert %1 °C</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>gesperrt</translation>
    </message>
    <message>
        <source>volume %1</source>
        <translation>Lautstärke %1</translation>
    </message>
    <message>
        <source>power %1 %2</source>
        <translation>Leistung %1 %2</translation>
    </message>
    <message>
        <source>%1 lx</source>
        <translation>%1 lx</translation>
    </message>
    <message>
        <source>presence</source>
        <translation>Anwesenheit</translation>
    </message>
    <message>
        <source>nobody</source>
        <translation>niemand</translation>
    </message>
    <message>
        <source>station %1</source>
        <translation>Sender %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Auf</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Ab</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Run scenario %1</source>
        <translation>Szenario %1 ausführen</translation>
    </message>
    <message>
        <source>Ask Totals</source>
        <translation>Summen abfragen</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::DeviceDetails</name>
    <message>
        <source>description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Select a device to see its settings.</source>
        <translation>Ein Gerät auswählen, um seine Einstellungen zu sehen.</translation>
    </message>
    <message>
        <source>%1 (id %2)</source>
        <translation>%1 (ID %2)</translation>
    </message>
    <message>
        <source>Scenario number</source>
        <translation>Szenennummer</translation>
    </message>
    <message>
        <source>Scenario level</source>
        <translation>Szenenebene</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Lowest set-point</source>
        <translation>Niedrigster Sollwert</translation>
    </message>
    <message>
        <source>Highest set-point</source>
        <translation>Höchster Sollwert</translation>
    </message>
    <message>
        <source>Set-point step</source>
        <translation>Sollwert-Schritt</translation>
    </message>
    <message>
        <source>Fan coil</source>
        <translation>Gebläsekonvektor</translation>
    </message>
    <message>
        <source>Heating</source>
        <translation>Heizen</translation>
    </message>
    <message>
        <source>Cooling</source>
        <translation>Kühlen</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Lüften</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>Entfeuchten</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Mode %1</source>
        <translation>Modus %1</translation>
    </message>
    <message>
        <source>Addressing</source>
        <translation>Adressierung</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Univocal code</source>
        <translation>Eindeutiger Code</translation>
    </message>
    <message>
        <source>Sound system</source>
        <translation>Audiosystem</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>Energie</translation>
    </message>
    <message>
        <source>Consumption</source>
        <translation>Verbrauch</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Erzeugung</translation>
    </message>
    <message>
        <source>Economic evaluation</source>
        <translation>Kostenauswertung</translation>
    </message>
    <message>
        <source>Tariff</source>
        <translation>Tarif</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Währung</translation>
    </message>
    <message>
        <source>Load central unit</source>
        <translation>Lastmanagement-Zentrale</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Reads</source>
        <translation>Lautet</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::EnergyChart</name>
    <message>
        <source>The meter did not send the whole series.</source>
        <translation>Der Zähler hat die Reihe nicht vollständig gesendet.</translation>
    </message>
    <message>
        <source>The meter has no address.</source>
        <translation>Der Zähler hat keine Adresse.</translation>
    </message>
    <message>
        <source>Not connected to the gateway.</source>
        <translation>Nicht mit dem Gateway verbunden.</translation>
    </message>
    <message numerus="yes">
        <source>The meter sent a series of %n value(s).</source>
        <translation>
            <numerusform>Der Zähler hat eine Reihe mit %n Wert gesendet.</numerusform>
            <numerusform>Der Zähler hat eine Reihe mit %n Werten gesendet.</numerusform>
        </translation>
    </message>
    <message>
        <source>The meter refused the request.</source>
        <translation>Der Zähler hat die Anfrage abgelehnt.</translation>
    </message>
    <message>
        <source>The meter sent no series.</source>
        <translation>Der Zähler hat keine Reihe gesendet.</translation>
    </message>
    <message>
        <source>The connection closed before the whole series arrived.</source>
        <translation>Die Verbindung wurde geschlossen, bevor die ganze Reihe eingetroffen ist.</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Value (%1)</source>
        <translation>Wert (%1)</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>CSV exportieren…</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::FindingsModel</name>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 und ein weiteres</numerusform>
            <numerusform>%1 und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Befund</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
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
    <name>Velmar::Tester::LiveStateText</name>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>going up</source>
        <translation>fährt hoch</translation>
    </message>
    <message>
        <source>going down</source>
        <translation>fährt runter</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>gestoppt</translation>
    </message>
    <message>
        <source>set %1</source>
        <translation>Soll %1</translation>
    </message>
    <message>
        <source>protection</source>
        <translation>Schutz</translation>
    </message>
    <message>
        <source>manual</source>
        <translation>manuell</translation>
    </message>
    <message>
        <source>automatic</source>
        <translation>automatisch</translation>
    </message>
    <message>
        <source>heating</source>
        <translation>Heizen</translation>
    </message>
    <message>
        <source>cooling</source>
        <translation>Kühlen</translation>
    </message>
    <message>
        <source>fan</source>
        <translation>Lüften</translation>
    </message>
    <message>
        <source>dry</source>
        <translation>Entfeuchten</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>gesperrt</translation>
    </message>
    <message>
        <source>%1 lx</source>
        <translation>%1 lx</translation>
    </message>
    <message>
        <source>presence</source>
        <translation>Anwesenheit</translation>
    </message>
    <message>
        <source>nobody</source>
        <translation>niemand</translation>
    </message>
    <message>
        <source>volume %1</source>
        <translation>Lautstärke %1</translation>
    </message>
    <message>
        <source>station %1</source>
        <translation>Sender %1</translation>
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
    <message>
        <source>Meaning</source>
        <translation>Bedeutung</translation>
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
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Cannot open %1:
%2</source>
        <translation>%1 kann nicht geöffnet werden:
%2</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geöffnet</translation>
    </message>
    <message>
        <source>Projects (*.wdprj);;Plant files (*.vro);;All files (*)</source>
        <translation>Projekte (*.wdprj);;Anlagendateien (*.vro);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Keine zuletzt geöffneten Projekte</translation>
    </message>
    <message>
        <source>&amp;Open Project…</source>
        <translation>Projekt ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Open a project or plant file in a project window</source>
        <translation>Öffnet ein Projekt oder eine Anlagendatei in einem Projektfenster</translation>
    </message>
    <message>
        <source>&amp;Recent Projects</source>
        <translation>&amp;Zuletzt geöffnete Projekte</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save the active project</source>
        <translation>Speichert das aktive Projekt</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Speichern &amp;unter…</translation>
    </message>
    <message>
        <source>Save the active project under another name</source>
        <translation>Speichert das aktive Projekt unter einem anderen Namen</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::ProjectDocument</name>
    <message>
        <source>%1 is not a project file (%2).</source>
        <translation>%1 ist keine Projektdatei (%2).</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 existiert nicht.</translation>
    </message>
    <message>
        <source>%1 could not be read.</source>
        <translation>%1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>untitled.wdprj</source>
        <translation>unbenannt.wdprj</translation>
    </message>
    <message>
        <source>The project has no file yet: use Save As.</source>
        <translation>Das Projekt hat noch keine Datei: „Speichern unter“ verwenden.</translation>
    </message>
    <message>
        <source>%1 could not be written; the file on disk is as it was.</source>
        <translation>%1 konnte nicht geschrieben werden; die Datei auf dem Datenträger ist unverändert.</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::ProjectTreeModel</name>
    <message>
        <source>DHCP, code %1</source>
        <translation>DHCP, Code %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>devices: %1</source>
        <translation>Geräte: %1</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::ProjectWindow</name>
    <message>
        <source>Add %1</source>
        <translation>%1 hinzufügen</translation>
    </message>
    <message>
        <source>Edit %1 of %2</source>
        <translation>%1 von %2 ändern</translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation>%1 verschieben</translation>
    </message>
    <message>
        <source>Project %1[*]</source>
        <translation>Projekt %1[*]</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Connect…</source>
        <translation>Verbinden…</translation>
    </message>
    <message>
        <source>Findings (%1)</source>
        <translation>Befunde (%1)</translation>
    </message>
    <message>
        <source>online</source>
        <translation>online</translation>
    </message>
    <message>
        <source>offline: %1</source>
        <translation>offline: %1</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>connecting to %1:%2</source>
        <translation>verbinde mit %1:%2</translation>
    </message>
    <message numerus="yes">
        <source>Probe All: %1 of %n device(s) did not answer.</source>
        <translation>
            <numerusform>Alle abfragen: %1 von %n Gerät hat nicht geantwortet.</numerusform>
            <numerusform>Alle abfragen: %1 von %n Geräten haben nicht geantwortet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Probe All stopped: %1</source>
        <translation>Alle abfragen abgebrochen: %1</translation>
    </message>
    <message>
        <source>silent</source>
        <translation>stumm</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>abgelehnt</translation>
    </message>
    <message>
        <source>New %1</source>
        <translation>Neu: %1</translation>
    </message>
    <message>
        <source>New gateway</source>
        <translation>Neues Gateway</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message numerus="yes">
        <source>The project has %n error(s); a gateway may not accept it as it is. Save it anyway?</source>
        <translation>
            <numerusform>Das Projekt hat %n Fehler; ein Gateway nimmt es so womöglich nicht an. Trotzdem speichern?</numerusform>
            <numerusform>Das Projekt hat %n Fehler; ein Gateway nimmt es so womöglich nicht an. Trotzdem speichern?</numerusform>
        </translation>
    </message>
    <message>
        <source>Save Project As</source>
        <translation>Projekt speichern unter</translation>
    </message>
    <message>
        <source>Projects (*.wdprj)</source>
        <translation>Projekte (*.wdprj)</translation>
    </message>
    <message>
        <source>Close Project</source>
        <translation>Projekt schließen</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 hat ungespeicherte Änderungen. Speichern?</translation>
    </message>
    <message>
        <source>Filter by name, address or type</source>
        <translation>Nach Name, Adresse oder Typ filtern</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>Gerät hinzufügen</translation>
    </message>
    <message>
        <source>Add Gateway</source>
        <translation>Gateway hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Probe All</source>
        <translation>Alle abfragen</translation>
    </message>
    <message>
        <source>Open a live session with the gateway of the selection</source>
        <translation>Öffnet eine Live-Sitzung mit dem Gateway der Auswahl</translation>
    </message>
    <message>
        <source>Ask every device of the gateway for its state and mark those that do not answer</source>
        <translation>Fragt jedes Gerät des Gateways nach seinem Zustand und markiert die, die nicht antworten</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>Gateways: %1 · Devices: %2 · Errors: %3 · Warnings: %4</source>
        <translation>Gateways: %1 · Geräte: %2 · Fehler: %3 · Warnungen: %4</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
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
