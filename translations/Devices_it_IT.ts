<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
    <context>
        <name>BaseConfigurationValidator</name>
        <message>
            <source> and </source>
            <translation> e </translation>
        </message>
        <message>
            <source>In multichannel %1 system of "%2" plant, "%3" amplifier address is not consistent with multichannel system (A:%4, PF:%5)</source>
            <translation>Nel sistema %1 multicanale dell'impianto "%2", l'indirizzo dell'amplificatore "%3" non è coerente con il sistema multicanale (A:%4, PF:%5)</translation>
        </message>
        <message>
            <source>In "%1" plant there are sound sources configured, but no amplifier</source>
            <translation>Nell'impianto "%1" sono configurate sorgenti sonore, ma nessun amplificatore</translation>
        </message>
        <message>
            <source>In %1 systems of "%2" plant, there are items of different systems with the same automation address "%3"</source>
            <translation>Nei sistemi %1 dell'impianto "%2" ci sono elementi di sistemi diversi con lo stesso indirizzo di automazione "%3"</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, there are interfaces/lines of different families with the same address "%3"</source>
            <translation>Nel sistema %1 dell'impianto "%2" ci sono interfacce/linee di famiglie diverse con lo stesso indirizzo "%3"</translation>
        </message>
        <message>
            <source>In %1 system(s) of "%2" plant, there are items with invalid address</source>
            <translation>Nel/i sistema/i %1 dell'impianto "%2" ci sono elementi con indirizzo non valido</translation>
        </message>
        <message>
            <source>%1 plants have the same IP address</source>
            <translation>Gli impianti %1 hanno lo stesso indirizzo IP</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, there are items of different types with the same automation address "%3"</source>
            <translation>Nel sistema %1 dell'impianto "%2" ci sono elementi di tipi diversi con lo stesso indirizzo di automazione "%3"</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, "%3" item is configured with same CEN command for different functions</source>
            <translation>Nel sistema %1 dell'impianto "%2", l'elemento "%3" è configurato con lo stesso comando CEN per funzioni diverse</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, "%3" item is configured with same CEN PLUS command for different functions</source>
            <translation>Nel sistema %1 dell'impianto "%2", l'elemento "%3" è configurato con lo stesso comando CEN PLUS per funzioni diverse</translation>
        </message>
        <message>
            <source>In "%1" plant there are amplifiers configured, but no sound source</source>
            <translation>Nell'impianto "%1" sono configurati amplificatori, ma nessuna sorgente sonora</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, there are items of different types with the same thermoregulation address "%3"</source>
            <translation>Nel sistema %1 dell'impianto "%2" ci sono elementi di tipi diversi con lo stesso indirizzo di termoregolazione "%3"</translation>
        </message>
        <message>
            <source>In %1 system of "%2" plant, there are both "%3" items and "%4" items</source>
            <translation>Nel sistema %1 dell'impianto "%2" ci sono sia elementi "%3" sia elementi "%4"</translation>
        </message>
        <message>
            <source>%1 plants have the same Univocal code</source>
            <translation>Gli impianti %1 hanno lo stesso codice univoco</translation>
        </message>
        <message>
            <source>In Thermoregulation system of "%1" plant, there are Air conditioning Basic units with the same address "%2"</source>
            <translation>Nel sistema di termoregolazione dell'impianto "%1" ci sono climatizzatori base con lo stesso indirizzo "%2"</translation>
        </message>
        <message>
            <source>In Sound system of "%1" plant, there are amplifiers with the same address "%2"</source>
            <translation>Nel sistema di diffusione sonora dell'impianto "%1" ci sono amplificatori con lo stesso indirizzo "%2"</translation>
        </message>
        <message>
            <source>In Energy data system of "%1" plant, there are interfaces/lines of the same family with the same address "%2"</source>
            <translation>Nel sistema dei dati energetici dell'impianto "%1" ci sono interfacce/linee della stessa famiglia con lo stesso indirizzo "%2"</translation>
        </message>
        <message>
            <source>In Lighting system of "%1" plant, there are items of the same type with same address "%2"</source>
            <translation>Nel sistema di illuminazione dell'impianto "%1" ci sono elementi dello stesso tipo con lo stesso indirizzo "%2"</translation>
        </message>
        <message>
            <source>In Load management system of "%1" plant, there are loads with the same address "%2"</source>
            <translation>Nel sistema di gestione carichi dell'impianto "%1" ci sono carichi con lo stesso indirizzo "%2"</translation>
        </message>
        <message>
            <source>In Scenarios system of "%1" plant, there are Scenario items with the same address "%2" and same scenario number "%3"</source>
            <translation>Nel sistema scenari dell'impianto "%1" ci sono elementi Scenario con lo stesso indirizzo "%2" e lo stesso numero di scenario "%3"</translation>
        </message>
        <message>
            <source>In Scenarios system of "%1" plant, there are Scenario PLUS items with the same address "%2"</source>
            <translation>Nel sistema scenari dell'impianto "%1" ci sono elementi Scenario PLUS con lo stesso indirizzo "%2"</translation>
        </message>
        <message>
            <source>In Sensors system of "%1" plant, there are items of the same type with same address "%2"</source>
            <translation>Nel sistema sensori dell'impianto "%1" ci sono elementi dello stesso tipo con lo stesso indirizzo "%2"</translation>
        </message>
        <message>
            <source>In Automation system of "%1" plant, there are items of the same type with same address "%2"</source>
            <translation>Nel sistema di automazione dell'impianto "%1" ci sono elementi dello stesso tipo con lo stesso indirizzo "%2"</translation>
        </message>
        <message>
            <source>In Thermoregulation system of "%1" plant, there are items of the same type with the same address "%2"</source>
            <translation>Nel sistema di termoregolazione dell'impianto "%1" ci sono elementi dello stesso tipo con lo stesso indirizzo "%2"</translation>
        </message>
        <message>
            <source>In Thermoregulation system of "%1" plant, there are External probes with the same address "%2"</source>
            <translation>Nel sistema di termoregolazione dell'impianto "%1" ci sono sonde esterne con lo stesso indirizzo "%2"</translation>
        </message>
    </context>
    <context>
        <name>ConfigPage</name>
        <message>
            <source>Scenarios</source>
            <translation>Scenari</translation>
        </message>
        <message>
            <source>Lighting</source>
            <translation>Illuminazione</translation>
        </message>
        <message>
            <source>Automation</source>
            <translation>Automazione</translation>
        </message>
        <message>
            <source>Energy data</source>
            <translation>Dati energetici</translation>
        </message>
        <message>
            <source>Thermoregulation</source>
            <translation>Termoregolazione</translation>
        </message>
        <message>
            <source>Load management</source>
            <translation>Gestione carichi</translation>
        </message>
        <message>
            <source>Lighting Sensors</source>
            <translation>Sensori di luminosità</translation>
        </message>
        <message>
            <source>Movement Sensors</source>
            <translation>Sensori di movimento</translation>
        </message>
        <message>
            <source>WebServers</source>
            <translation>Web server</translation>
        </message>
        <message>
            <source>Sound system</source>
            <translation>Diffusione sonora</translation>
        </message>
        <message>
            <source>Unknown</source>
            <translation>Sconosciuto</translation>
        </message>
    </context>
    <context>
        <name>Configuration</name>
        <message>
            <source>%1 is not a project file (%2).</source>
            <translation>%1 non è un file di progetto (%2).</translation>
        </message>
    </context>
    <context>
        <name>ConfigurationValidator</name>
        <message>
            <source>Cannot open the selected project!%1It contains configuration errors: resolve them and open it again.</source>
            <translation>Impossibile aprire il progetto selezionato!%1Contiene errori di configurazione: correggerli e riaprirlo.</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Not set</source>
            <translation>Non impostato</translation>
        </message>
        <message>
            <source> - Private riser</source>
            <translation> - Montante privato</translation>
        </message>
        <message>
            <source> - Private riser and local buses</source>
            <translation> - Montante privato e bus locali</translation>
        </message>
        <message>
            <source> - Local Bus(</source>
            <translation> - Bus locale(</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>Sì</translation>
        </message>
        <message>
            <source>No</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Enabled</source>
            <translation>Abilitato</translation>
        </message>
        <message>
            <source>Disabled</source>
            <translation>Disabilitato</translation>
        </message>
        <message>
            <source>Private riser and local buses</source>
            <translation>Montante privato e bus locali</translation>
        </message>
        <message>
            <source>Private riser</source>
            <translation>Montante privato</translation>
        </message>
        <message>
            <source>Local bus</source>
            <translation>Bus locale</translation>
        </message>
        <message>
            <source>Invalid</source>
            <translation>Non valido</translation>
        </message>
        <message>
            <source>Fixed IP</source>
            <translation>IP fisso</translation>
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
            <translation>Sconosciuto</translation>
        </message>
        <message>
            <source>Monochannel</source>
            <translation>Monocanale</translation>
        </message>
        <message>
            <source>Multichannel</source>
            <translation>Multicanale</translation>
        </message>
        <message>
            <source>Scenario number</source>
            <translation>Numero scenario</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Livello</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>Indirizzo</translation>
        </message>
        <message>
            <source>Enable</source>
            <translation>Abilita</translation>
        </message>
        <message>
            <source>Disable</source>
            <translation>Disabilita</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>Avvia</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Arresta</translation>
        </message>
        <message>
            <source>Scenario</source>
            <translation>Scenario</translation>
        </message>
        <message>
            <source>Scenario PLUS</source>
            <translation>Scenario PLUS</translation>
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
            <translation>On/Off</translation>
        </message>
        <message>
            <source>Up/Down</source>
            <translation>Su/Giù</translation>
        </message>
        <message>
            <source>Open/Close</source>
            <translation>Apri/Chiudi</translation>
        </message>
        <message>
            <source>Shutter group</source>
            <translation>Gruppo tapparelle</translation>
        </message>
        <message>
            <source>AC Basic</source>
            <translation>Climatizzatore base</translation>
        </message>
        <message>
            <source>AC Advanced</source>
            <translation>Climatizzatore avanzato</translation>
        </message>
        <message>
            <source>Electricity</source>
            <translation>Elettricità</translation>
        </message>
        <message>
            <source>Water</source>
            <translation>Acqua</translation>
        </message>
        <message>
            <source>Gas</source>
            <translation>Gas</translation>
        </message>
        <message>
            <source>Domestic hot water</source>
            <translation>Acqua calda sanitaria</translation>
        </message>
        <message>
            <source>Heating/Cooling</source>
            <translation>Riscaldamento/Raffrescamento</translation>
        </message>
        <message>
            <source>External</source>
            <translation>Esterna</translation>
        </message>
        <message>
            <source>Not Controlled</source>
            <translation>Non controllata</translation>
        </message>
        <message>
            <source>Zone - Cent. 99</source>
            <translation>Zona - Centr. 99</translation>
        </message>
        <message>
            <source>Zone - Cent. 4</source>
            <translation>Zona - Centr. 4</translation>
        </message>
        <message>
            <source>Scheduled Scenario</source>
            <translation>Scenario programmato</translation>
        </message>
        <message>
            <source>Basic</source>
            <translation>Base</translation>
        </message>
        <message>
            <source>Advanced</source>
            <translation>Avanzato</translation>
        </message>
        <message>
            <source>Lighting Sensor</source>
            <translation>Sensore di luminosità</translation>
        </message>
        <message>
            <source>Movement Sensor</source>
            <translation>Sensore di movimento</translation>
        </message>
        <message>
            <source>Lighting/Movement Sensor</source>
            <translation>Sensore di luminosità/movimento</translation>
        </message>
        <message>
            <source>WebServer</source>
            <translation>Web server</translation>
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
            <translation>Nessuno</translation>
        </message>
        <message>
            <source>Lighting</source>
            <translation>Illuminazione</translation>
        </message>
        <message>
            <source>Automation</source>
            <translation>Automazione</translation>
        </message>
        <message>
            <source>Scenarios</source>
            <translation>Scenari</translation>
        </message>
        <message>
            <source>Thermoregulation</source>
            <translation>Termoregolazione</translation>
        </message>
        <message>
            <source>Sensors</source>
            <translation>Sensori</translation>
        </message>
        <message>
            <source>WebServers</source>
            <translation>Web server</translation>
        </message>
        <message>
            <source>Sound</source>
            <translation>Diffusione sonora</translation>
        </message>
        <message>
            <source>Energy data</source>
            <translation>Dati energetici</translation>
        </message>
        <message>
            <source>Load management</source>
            <translation>Gestione carichi</translation>
        </message>
        <message>
            <source>DHW</source>
            <translation>ACS</translation>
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
            <translation>Consumo</translation>
        </message>
        <message>
            <source>Production</source>
            <translation>Produzione</translation>
        </message>
    </context>
    <context>
        <name>ThermoregulationDeviceProperties</name>
        <message>
            <source>Off Command</source>
            <translation>Comando di spegnimento</translation>
        </message>
    </context>
    <context>
        <name>ValidationItem</name>
        <message>
            <source>Item description is not set</source>
            <translation>Descrizione dell'elemento non impostata</translation>
        </message>
    </context>
    <context>
        <name>XmlSerializer</name>
        <message>
            <source>The project file could not be opened: %1</source>
            <translation>Impossibile aprire il file di progetto: %1</translation>
        </message>
        <message>
            <source>Contents of the file could not be parsed to a valid xml file!</source>
            <translation>Il contenuto del file non è un XML valido!</translation>
        </message>
        <message>
            <source>The file holds no project.</source>
            <translation>Il file non contiene alcun progetto.</translation>
        </message>
        <message>
            <source>Selected project has been created by newer version of this software. It is necessary to update software to open this project.</source>
            <translation>Il progetto selezionato è stato creato con una versione più recente di questo software. Per aprirlo è necessario aggiornare il software.</translation>
        </message>
        <message>
            <source>No valid webserver was found in the selected project!</source>
            <translation>Nel progetto selezionato non è stato trovato alcun web server valido!</translation>
        </message>
    </context>
</TS>
