<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
    <context>
        <name>BaseConfigurationValidator</name>
        <message>
            <source> and </source>
            <translation> und </translation>
        </message>
        <message>
            <source>In multichannel %1 system of "%2" plant, "%3" amplifier address is not consistent with multichannel system (A:%4, PF:%5)</source>
            <translation>Im Mehrkanalsystem %1 der Anlage "%2" passt die Adresse des Verstärkers "%3" nicht zum Mehrkanalsystem (A:%4, PF:%5)</translation>
        </message>
        <message>
            <source>In "%1" plant there are sound sources configured, but no amplifier</source>
            <translation>In der Anlage "%1" sind Audioquellen konfiguriert, aber kein Verstärker</translation>
        </message>
        <message>
            <source>In %1 systems of "%2" plant, there are items of different systems with the same automation address "%3"</source>
            <translation>In den Systemen %1 der Anlage "%2" gibt es Elemente verschiedener Systeme mit derselben Automationsadresse "%3"</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, there are interfaces/lines of different families with the same address "%3"</source>
            <translation>Im System %1 der Anlage "%2" gibt es Schnittstellen/Leitungen verschiedener Familien mit derselben Adresse "%3"</translation>
        </message>
        <message>
            <source>In %1 system(s) of "%2" plant, there are items with invalid address</source>
            <translation>Im System/in den Systemen %1 der Anlage "%2" gibt es Elemente mit ungültiger Adresse</translation>
        </message>
        <message>
            <source>%1 plants have the same IP address</source>
            <translation>Die Anlagen %1 haben dieselbe IP-Adresse</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, there are items of different types with the same automation address "%3"</source>
            <translation>Im System %1 der Anlage "%2" gibt es Elemente verschiedener Typen mit derselben Automationsadresse "%3"</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, "%3" item is configured with same CEN command for different functions</source>
            <translation>Im System %1 der Anlage "%2" ist das Element "%3" mit demselben CEN-Befehl für verschiedene Funktionen konfiguriert</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, "%3" item is configured with same CEN PLUS command for different functions</source>
            <translation>Im System %1 der Anlage "%2" ist das Element "%3" mit demselben CEN-PLUS-Befehl für verschiedene Funktionen konfiguriert</translation>
        </message>
        <message>
            <source>In "%1" plant there are amplifiers configured, but no sound source</source>
            <translation>In der Anlage "%1" sind Verstärker konfiguriert, aber keine Audioquelle</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, there are items of different types with the same thermoregulation address "%3"</source>
            <translation>Im System %1 der Anlage "%2" gibt es Elemente verschiedener Typen mit derselben Temperaturregelungsadresse "%3"</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, there are both "%3" items and "%4" items</source>
            <translation>Im System %1 der Anlage "%2" gibt es sowohl Elemente "%3" als auch Elemente "%4"</translation>
        </message>
        <message>
            <source>%1 plants have the same Univocal code</source>
            <translation>Die Anlagen %1 haben denselben eindeutigen Code</translation>
        </message>
        <message>
            <source>In Thermoregulation system of "%1" plant, there are Air conditioning Basic units with the same address "%2"</source>
            <translation>Im Temperaturregelungssystem der Anlage "%1" gibt es Basis-Klimageräte mit derselben Adresse "%2"</translation>
        </message>
        <message>
            <source>In Sound system of "%1" plant, there are amplifiers with the same address "%2"</source>
            <translation>Im Audiosystem der Anlage "%1" gibt es Verstärker mit derselben Adresse "%2"</translation>
        </message>
        <message>
            <source>In Energy data system of "%1" plant, there are interfaces/lines of the same family with the same address "%2"</source>
            <translation>Im Energiedatensystem der Anlage "%1" gibt es Schnittstellen/Leitungen derselben Familie mit derselben Adresse "%2"</translation>
        </message>
        <message>
            <source>In Lighting system of "%1" plant, there are items of the same type with same address "%2"</source>
            <translation>Im Beleuchtungssystem der Anlage "%1" gibt es Elemente desselben Typs mit derselben Adresse "%2"</translation>
        </message>
        <message>
            <source>In Load management system of "%1" plant, there are loads with the same address "%2"</source>
            <translation>Im Lastmanagementsystem der Anlage "%1" gibt es Lasten mit derselben Adresse "%2"</translation>
        </message>
        <message>
            <source>In Scenarios system of "%1" plant, there are Scenario items with the same address "%2" and same scenario number "%3"</source>
            <translation>Im Szenariensystem der Anlage "%1" gibt es Szenario-Elemente mit derselben Adresse "%2" und derselben Szenarionummer "%3"</translation>
        </message>
        <message>
            <source>In Scenarios system of "%1" plant, there are Scenario PLUS items with the same address "%2"</source>
            <translation>Im Szenariensystem der Anlage "%1" gibt es Szenario-PLUS-Elemente mit derselben Adresse "%2"</translation>
        </message>
        <message>
            <source>In Sensors system of "%1" plant, there are items of the same type with same address "%2"</source>
            <translation>Im Sensorsystem der Anlage "%1" gibt es Elemente desselben Typs mit derselben Adresse "%2"</translation>
        </message>
        <message>
            <source>In Automation system of "%1" plant, there are items of the same type with same address "%2"</source>
            <translation>Im Automationssystem der Anlage "%1" gibt es Elemente desselben Typs mit derselben Adresse "%2"</translation>
        </message>
        <message>
            <source>In Thermoregulation system of "%1" plant, there are items of the same type with the same address "%2"</source>
            <translation>Im Temperaturregelungssystem der Anlage "%1" gibt es Elemente desselben Typs mit derselben Adresse "%2"</translation>
        </message>
        <message>
            <source>In Thermoregulation system of "%1" plant, there are External probes with the same address "%2"</source>
            <translation>Im Temperaturregelungssystem der Anlage "%1" gibt es Außenfühler mit derselben Adresse "%2"</translation>
        </message>
    </context>
    <context>
        <name>ConfigPage</name>
        <message>
            <source>Scenarios</source>
            <translation>Szenarien</translation>
        </message>
        <message>
            <source>Lighting</source>
            <translation>Beleuchtung</translation>
        </message>
        <message>
            <source>Automation</source>
            <translation>Automation</translation>
        </message>
        <message>
            <source>Energy data</source>
            <translation>Energiedaten</translation>
        </message>
        <message>
            <source>Thermoregulation</source>
            <translation>Temperaturregelung</translation>
        </message>
        <message>
            <source>Load management</source>
            <translation>Lastmanagement</translation>
        </message>
        <message>
            <source>Lighting Sensors</source>
            <translation>Helligkeitssensoren</translation>
        </message>
        <message>
            <source>Movement Sensors</source>
            <translation>Bewegungsmelder</translation>
        </message>
        <message>
            <source>WebServers</source>
            <translation>Webserver</translation>
        </message>
        <message>
            <source>Sound system</source>
            <translation>Audiosystem</translation>
        </message>
        <message>
            <source>Unknown</source>
            <translation>Unbekannt</translation>
        </message>
    </context>
    <context>
        <name>Configuration</name>
        <message>
            <source>%1 is not a project file (%2).</source>
            <translation>%1 ist keine Projektdatei (%2).</translation>
        </message>
    </context>
    <context>
        <name>ConfigurationValidator</name>
        <message>
            <source>Cannot open the selected project!%1It contains configuration errors: resolve them and open it again.</source>
            <translation>Das gewählte Projekt kann nicht geöffnet werden!%1Es enthält Konfigurationsfehler: beheben Sie sie und öffnen Sie es erneut.</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Not set</source>
            <translation>Nicht gesetzt</translation>
        </message>
        <message>
            <source> - Private riser</source>
            <translation> - Private Steigleitung</translation>
        </message>
        <message>
            <source> - Private riser and local buses</source>
            <translation> - Private Steigleitung und lokale Busse</translation>
        </message>
        <message>
            <source> - Local Bus(</source>
            <translation> - Lokaler Bus(</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>Ja</translation>
        </message>
        <message>
            <source>No</source>
            <translation>Nein</translation>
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
            <source>Private riser and local buses</source>
            <translation>Private Steigleitung und lokale Busse</translation>
        </message>
        <message>
            <source>Private riser</source>
            <translation>Private Steigleitung</translation>
        </message>
        <message>
            <source>Local bus</source>
            <translation>Lokaler Bus</translation>
        </message>
        <message>
            <source>Invalid</source>
            <translation>Ungültig</translation>
        </message>
        <message>
            <source>Fixed IP</source>
            <translation>Feste IP</translation>
        </message>
        <message>
            <source>DHCP</source>
            <translation>DHCP</translation>
        </message>
        <message>
            <source>Celsius (%1C)</source>
            <translation>Celsius (%1C)</translation>
        </message>
        <message>
            <source>Fahrenheit (%1F)</source>
            <translation>Fahrenheit (%1F)</translation>
        </message>
        <message>
            <source>Unknown</source>
            <translation>Unbekannt</translation>
        </message>
        <message>
            <source>Monochannel</source>
            <translation>Einkanal</translation>
        </message>
        <message>
            <source>Multichannel</source>
            <translation>Mehrkanal</translation>
        </message>
        <message>
            <source>Scenario number</source>
            <translation>Szenarionummer</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Stufe</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>Adresse</translation>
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
            <source>Start</source>
            <translation>Starten</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Stoppen</translation>
        </message>
        <message>
            <source>Scenario</source>
            <translation>Szenario</translation>
        </message>
        <message>
            <source>Scenario PLUS</source>
            <translation>Szenario PLUS</translation>
        </message>
        <message>
            <source>Dimmer 100</source>
            <translation>Dimmer 100</translation>
        </message>
        <message>
            <source>Dimmer 10</source>
            <translation>Dimmer 10</translation>
        </message>
        <message>
            <source>On/Off</source>
            <translation>Ein/Aus</translation>
        </message>
        <message>
            <source>Up/Down</source>
            <translation>Auf/Ab</translation>
        </message>
        <message>
            <source>Open/Close</source>
            <translation>Öffnen/Schließen</translation>
        </message>
        <message>
            <source>Shutter group</source>
            <translation>Rollladengruppe</translation>
        </message>
        <message>
            <source>AC Basic</source>
            <translation>Klimagerät Basis</translation>
        </message>
        <message>
            <source>AC Advanced</source>
            <translation>Klimagerät erweitert</translation>
        </message>
        <message>
            <source>Electricity</source>
            <translation>Strom</translation>
        </message>
        <message>
            <source>Water</source>
            <translation>Wasser</translation>
        </message>
        <message>
            <source>Gas</source>
            <translation>Gas</translation>
        </message>
        <message>
            <source>Domestic hot water</source>
            <translation>Warmwasser</translation>
        </message>
        <message>
            <source>Heating/Cooling</source>
            <translation>Heizen/Kühlen</translation>
        </message>
        <message>
            <source>External</source>
            <translation>Außenfühler</translation>
        </message>
        <message>
            <source>Not Controlled</source>
            <translation>Nicht geregelt</translation>
        </message>
        <message>
            <source>Zone - Cent. 99</source>
            <translation>Zone - Zentr. 99</translation>
        </message>
        <message>
            <source>Zone - Cent. 4</source>
            <translation>Zone - Zentr. 4</translation>
        </message>
        <message>
            <source>Scheduled Scenario</source>
            <translation>Zeitgesteuertes Szenario</translation>
        </message>
        <message>
            <source>Basic</source>
            <translation>Basis</translation>
        </message>
        <message>
            <source>Advanced</source>
            <translation>Erweitert</translation>
        </message>
        <message>
            <source>Lighting Sensor</source>
            <translation>Helligkeitssensor</translation>
        </message>
        <message>
            <source>Movement Sensor</source>
            <translation>Bewegungsmelder</translation>
        </message>
        <message>
            <source>Lighting/Movement Sensor</source>
            <translation>Helligkeits-/Bewegungsmelder</translation>
        </message>
        <message>
            <source>WebServer</source>
            <translation>Webserver</translation>
        </message>
        <message>
            <source>Radio</source>
            <translation>Radio</translation>
        </message>
        <message>
            <source>Aux</source>
            <translation>Aux</translation>
        </message>
        <message>
            <source>Multimedia</source>
            <translation>Multimedia</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Keine</translation>
        </message>
        <message>
            <source>Lighting</source>
            <translation>Beleuchtung</translation>
        </message>
        <message>
            <source>Automation</source>
            <translation>Automation</translation>
        </message>
        <message>
            <source>Scenarios</source>
            <translation>Szenarien</translation>
        </message>
        <message>
            <source>Thermoregulation</source>
            <translation>Temperaturregelung</translation>
        </message>
        <message>
            <source>Sensors</source>
            <translation>Sensoren</translation>
        </message>
        <message>
            <source>WebServers</source>
            <translation>Webserver</translation>
        </message>
        <message>
            <source>Sound</source>
            <translation>Audio</translation>
        </message>
        <message>
            <source>Energy data</source>
            <translation>Energiedaten</translation>
        </message>
        <message>
            <source>Load management</source>
            <translation>Lastmanagement</translation>
        </message>
        <message>
            <source>DHW</source>
            <translation>WW</translation>
        </message>
        <message>
            <source>kW</source>
            <translation>kW</translation>
        </message>
        <message>
            <source>m³</source>
            <translation>m³</translation>
        </message>
        <message>
            <source>l</source>
            <translation>l</translation>
        </message>
        <message>
            <source>dal</source>
            <translation>dal</translation>
        </message>
        <message>
            <source>hl</source>
            <translation>hl</translation>
        </message>
        <message>
            <source>ft³</source>
            <translation>ft³</translation>
        </message>
        <message>
            <source>yd³</source>
            <translation>yd³</translation>
        </message>
        <message>
            <source>galUS</source>
            <translation>galUS</translation>
        </message>
        <message>
            <source>galUK</source>
            <translation>galUK</translation>
        </message>
        <message>
            <source>EUR</source>
            <translation>EUR</translation>
        </message>
        <message>
            <source>USD</source>
            <translation>USD</translation>
        </message>
        <message>
            <source>CNY</source>
            <translation>CNY</translation>
        </message>
        <message>
            <source>SGD</source>
            <translation>SGD</translation>
        </message>
        <message>
            <source>HKD</source>
            <translation>HKD</translation>
        </message>
        <message>
            <source>AUD</source>
            <translation>AUD</translation>
        </message>
        <message>
            <source>AED</source>
            <translation>AED</translation>
        </message>
        <message>
            <source>ZAR</source>
            <translation>ZAR</translation>
        </message>
        <message>
            <source>IRN</source>
            <translation>IRN</translation>
        </message>
        <message>
            <source>RUB</source>
            <translation>RUB</translation>
        </message>
        <message>
            <source>MXN</source>
            <translation>MXN</translation>
        </message>
        <message>
            <source>COP</source>
            <translation>COP</translation>
        </message>
        <message>
            <source>BRL</source>
            <translation>BRL</translation>
        </message>
        <message>
            <source>GBP</source>
            <translation>GBP</translation>
        </message>
        <message>
            <source>CHF</source>
            <translation>CHF</translation>
        </message>
        <message>
            <source>Consumption</source>
            <translation>Verbrauch</translation>
        </message>
        <message>
            <source>Production</source>
            <translation>Erzeugung</translation>
        </message>
    </context>
    <context>
        <name>ThermoregulationDeviceProperties</name>
        <message>
            <source>Off Command</source>
            <translation>Ausschaltbefehl</translation>
        </message>
    </context>
    <context>
        <name>ValidationItem</name>
        <message>
            <source>Item description is not set</source>
            <translation>Die Beschreibung des Elements ist nicht gesetzt</translation>
        </message>
    </context>
    <context>
        <name>XmlSerializer</name>
        <message>
            <source>The project file could not be opened: %1</source>
            <translation>Die Projektdatei konnte nicht geöffnet werden: %1</translation>
        </message>
        <message>
            <source>Contents of the file could not be parsed to a valid xml file!</source>
            <translation>Der Inhalt der Datei ist kein gültiges XML!</translation>
        </message>
        <message>
            <source>The file holds no project.</source>
            <translation>Die Datei enthält kein Projekt.</translation>
        </message>
        <message>
            <source>Selected project has been created by newer version of this software. It is necessary to update software to open this project.</source>
            <translation>Das gewählte Projekt wurde mit einer neueren Version dieser Software erstellt. Um es zu öffnen, muss die Software aktualisiert werden.</translation>
        </message>
        <message>
            <source>No valid webserver was found in the selected project!</source>
            <translation>Im gewählten Projekt wurde kein gültiger Webserver gefunden!</translation>
        </message>
    </context>
</TS>
