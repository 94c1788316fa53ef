<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>DeviceCommand</name>
    <message>
        <source>Lights</source>
        <translation>Luci</translation>
    </message>
    <message>
        <source>Dimmers</source>
        <translation>Dimmer</translation>
    </message>
    <message>
        <source>Shutters</source>
        <translation>Tapparelle</translation>
    </message>
    <message>
        <source>Zones</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Air conditioners</source>
        <translation>Condizionatori</translation>
    </message>
    <message>
        <source>Amplifiers</source>
        <translation>Amplificatori</translation>
    </message>
    <message>
        <source>Scenarios</source>
        <translation>Scenari</translation>
    </message>
    <message>
        <source>%1 must be true or false.</source>
        <translation>%1 deve essere true o false.</translation>
    </message>
    <message>
        <source>%1 must be a whole number.</source>
        <translation>%1 deve essere un numero intero.</translation>
    </message>
    <message>
        <source>%1 must be from %2 to %3.</source>
        <translation>%1 deve essere compreso tra %2 e %3.</translation>
    </message>
    <message>
        <source>%1 must be a finite number.</source>
        <translation>%1 deve essere un numero finito.</translation>
    </message>
    <message>
        <source>%1 must be one of: %2.</source>
        <translation>%1 deve essere uno di: %2.</translation>
    </message>
    <message>
        <source>%1 and %2 contradict each other.</source>
        <translation>%1 e %2 si contraddicono.</translation>
    </message>
    <message>
        <source>&quot;mode&quot;: &quot;manual&quot; needs a &quot;setpoint&quot;.</source>
        <translation>&quot;mode&quot;: &quot;manual&quot; richiede un &quot;setpoint&quot;.</translation>
    </message>
    <message>
        <source>The device holds no scenario.</source>
        <translation>Il dispositivo non contiene alcuno scenario.</translation>
    </message>
    <message>
        <source>The device runs scenario %1 only.</source>
        <translation>Il dispositivo esegue solo lo scenario %1.</translation>
    </message>
    <message>
        <source>This device takes no commands.</source>
        <translation>Questo dispositivo non accetta comandi.</translation>
    </message>
    <message>
        <source>The command is empty.</source>
        <translation>Il comando è vuoto.</translation>
    </message>
    <message>
        <source>%1 is not a command.</source>
        <translation>%1 non è un comando.</translation>
    </message>
    <message>
        <source>%1 take no %2 command.</source>
        <translation>%1: il comando %2 non è previsto.</translation>
    </message>
    <message>
        <source>The device has no bus address to send the command to.</source>
        <translation>Il dispositivo non ha un indirizzo sul bus a cui inviare il comando.</translation>
    </message>
    <message>
        <source>The command cannot be written as a frame for this device.</source>
        <translation>Il comando non può essere scritto come trama per questo dispositivo.</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>Connection was refused!</source>
        <translation>Connessione rifiutata!</translation>
    </message>
    <message>
        <source>Connection was closed!</source>
        <translation>Connessione chiusa!</translation>
    </message>
    <message>
        <source>The host was not found!</source>
        <translation>Host non trovato!</translation>
    </message>
    <message>
        <source>Access error!</source>
        <translation>Errore di accesso!</translation>
    </message>
    <message>
        <source>Not enough system resources!</source>
        <translation>Risorse di sistema insufficienti!</translation>
    </message>
    <message>
        <source>The operation timed out!</source>
        <translation>Tempo scaduto per l&apos;operazione!</translation>
    </message>
    <message>
        <source>The datagram is too large!</source>
        <translation>Il datagramma è troppo grande!</translation>
    </message>
    <message>
        <source>Network error!</source>
        <translation>Errore di rete!</translation>
    </message>
    <message>
        <source>The address is in use!</source>
        <translation>L&apos;indirizzo è già in uso!</translation>
    </message>
    <message>
        <source>The address is not available!</source>
        <translation>L&apos;indirizzo non è disponibile!</translation>
    </message>
    <message>
        <source>The operation is not supported!</source>
        <translation>Operazione non supportata!</translation>
    </message>
    <message>
        <source>The proxy requires authentication!</source>
        <translation>Il proxy richiede l&apos;autenticazione!</translation>
    </message>
    <message>
        <source>Handshake has failed!</source>
        <translation>Handshake non riuscito!</translation>
    </message>
    <message>
        <source>The previous operation is not finished!</source>
        <translation>L&apos;operazione precedente non è terminata!</translation>
    </message>
    <message>
        <source>The proxy connection was denied!</source>
        <translation>Connessione al proxy negata!</translation>
    </message>
    <message>
        <source>The connection to the proxy was closed!</source>
        <translation>La connessione al proxy è stata chiusa!</translation>
    </message>
    <message>
        <source>The connection to the proxy timed out!</source>
        <translation>Tempo scaduto per la connessione al proxy!</translation>
    </message>
    <message>
        <source>The proxy was not found!</source>
        <translation>Proxy non trovato!</translation>
    </message>
    <message>
        <source>Protocol error!</source>
        <translation>Errore di protocollo!</translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation>Errore sconosciuto!</translation>
    </message>
    <message>
        <source>The connection was refused by the peer (or timed out).</source>
        <translation>La connessione è stata rifiutata dall&apos;altro capo (o è scaduta).</translation>
    </message>
    <message>
        <source>The remote host closed the connection.</source>
        <translation>L&apos;host remoto ha chiuso la connessione.</translation>
    </message>
    <message>
        <source>The host address was not found.</source>
        <translation>L&apos;indirizzo dell&apos;host non è stato trovato.</translation>
    </message>
    <message>
        <source>The operation failed because the application lacked the required privileges.</source>
        <translation>L&apos;operazione non è riuscita perché l&apos;applicazione non ha i privilegi necessari.</translation>
    </message>
    <message>
        <source>The local system ran out of resources</source>
        <translation>Il sistema locale ha esaurito le risorse</translation>
    </message>
    <message>
        <source>The operation timed out.</source>
        <translation>Tempo scaduto per l&apos;operazione.</translation>
    </message>
    <message>
        <source>The datagram was larger than the operating system&apos;s limit.</source>
        <translation>Il datagramma supera il limite del sistema operativo.</translation>
    </message>
    <message>
        <source>An error occurred with the network.</source>
        <translation>Si è verificato un errore di rete.</translation>
    </message>
    <message>
        <source>The address specified is already in use and was set to be exclusive.</source>
        <translation>L&apos;indirizzo indicato è già in uso ed è riservato in modo esclusivo.</translation>
    </message>
    <message>
        <source>The address specified does not belong to the host.</source>
        <translation>L&apos;indirizzo indicato non appartiene a questo host.</translation>
    </message>
    <message>
        <source>The requested operation is not supported by the local operating system.</source>
        <translation>L&apos;operazione richiesta non è supportata dal sistema operativo locale.</translation>
    </message>
    <message>
        <source>The communication is using a proxy, and the proxy requires authentication.</source>
        <translation>La comunicazione passa per un proxy che richiede l&apos;autenticazione.</translation>
    </message>
    <message>
        <source>The handshake failed, so the connection was closed.</source>
        <translation>L&apos;handshake non è riuscito, quindi la connessione è stata chiusa.</translation>
    </message>
    <message>
        <source>The last operation attempted has not finished yet (still in progress in the background).</source>
        <translation>L&apos;ultima operazione tentata non è ancora terminata (è ancora in corso in background).</translation>
    </message>
    <message>
        <source>Could not contact the proxy server because the connection to that server was denied.</source>
        <translation>Impossibile contattare il server proxy perché la connessione a quel server è stata negata.</translation>
    </message>
    <message>
        <source>The connection to the proxy server was closed unexpectedly (before the connection to the final peer was established).</source>
        <translation>La connessione al server proxy è stata chiusa inaspettatamente (prima che fosse stabilita la connessione con la destinazione finale).</translation>
    </message>
    <message>
        <source>The connection to the proxy server timed out or the proxy server stopped responding in the authentication phase.</source>
        <translation>La connessione al server proxy è scaduta o il server proxy ha smesso di rispondere durante l&apos;autenticazione.</translation>
    </message>
    <message>
        <source>The proxy address was not found.</source>
        <translation>L&apos;indirizzo del proxy non è stato trovato.</translation>
    </message>
    <message>
        <source>The connection negotiation with the proxy server because the response from the proxy server could not be understood.</source>
        <translation>La negoziazione della connessione con il server proxy non è riuscita perché la sua risposta non è comprensibile.</translation>
    </message>
    <message>
        <source>An unidentified error occurred.</source>
        <translation>Si è verificato un errore non identificato.</translation>
    </message>
    <message>
        <source>The gateway asked for the HMAC method.</source>
        <translation>Il gateway ha richiesto il metodo HMAC.</translation>
    </message>
    <message>
        <source>The gateway asked for the numeric password method.</source>
        <translation>Il gateway ha richiesto il metodo con password numerica.</translation>
    </message>
    <message>
        <source>The gateway refused the password.</source>
        <translation>Il gateway ha rifiutato la password.</translation>
    </message>
    <message>
        <source>No acknowledge for %1 within %2 s</source>
        <translation>Nessuna conferma per %1 entro %2 s</translation>
    </message>
    <message>
        <source>No greeting from the gateway within %1 s.</source>
        <translation>Nessun saluto dal gateway entro %1 s.</translation>
    </message>
    <message>
        <source>Cut off while waiting for the gateway&apos;s greeting.</source>
        <translation>Interrotta in attesa del saluto del gateway.</translation>
    </message>
    <message>
        <source>No answer to the connection type within %1 s.</source>
        <translation>Nessuna risposta al tipo di connessione entro %1 s.</translation>
    </message>
    <message>
        <source>Cut off while waiting for the answer to the connection type.</source>
        <translation>Interrotta in attesa della risposta al tipo di connessione.</translation>
    </message>
    <message>
        <source>No answer to the password within %1 s.</source>
        <translation>Nessuna risposta alla password entro %1 s.</translation>
    </message>
    <message>
        <source>Cut off while waiting for the answer to the password.</source>
        <translation>Interrotta in attesa della risposta alla password.</translation>
    </message>
    <message>
        <source>No HMAC challenge from the gateway within %1 s.</source>
        <translation>Nessuna sfida HMAC dal gateway entro %1 s.</translation>
    </message>
    <message>
        <source>Cut off while waiting for the gateway&apos;s HMAC challenge.</source>
        <translation>Interrotta in attesa della sfida HMAC del gateway.</translation>
    </message>
    <message>
        <source>No HMAC proof from the gateway within %1 s.</source>
        <translation>Nessuna prova HMAC dal gateway entro %1 s.</translation>
    </message>
    <message>
        <source>Cut off while waiting for the gateway&apos;s HMAC proof.</source>
        <translation>Interrotta in attesa della prova HMAC del gateway.</translation>
    </message>
</context>
<context>
    <name>Velmar::Commissioning::PlantSession</name>
    <message>
        <source>The gateway has no network address to connect to.</source>
        <translation>Il gateway non ha un indirizzo di rete a cui connettersi.</translation>
    </message>
    <message>
        <source>The session was closed.</source>
        <translation>La sessione è stata chiusa.</translation>
    </message>
    <message>
        <source>The gateway has no device %1.</source>
        <translation>Il gateway non ha il dispositivo %1.</translation>
    </message>
    <message>
        <source>The gateway is not connected.</source>
        <translation>Il gateway non è connesso.</translation>
    </message>
    <message>
        <source>The frame is longer than %1 characters.</source>
        <translation>La trama è più lunga di %1 caratteri.</translation>
    </message>
    <message>
        <source>A frame holds only printable ASCII characters.</source>
        <translation>Una trama contiene solo caratteri ASCII stampabili.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a command frame.</source>
        <translation>&quot;%1&quot; non è una trama di comando.</translation>
    </message>
</context>
<context>
    <name>Velmar::KelvoDriver::Protocol</name>
    <message>
        <source>The gateway asked for the HMAC method.</source>
        <translation type="vanished">Il gateway ha chiesto il metodo HMAC.</translation>
    </message>
    <message>
        <source>The gateway asked for the numeric password method.</source>
        <translation type="vanished">Il gateway ha chiesto il metodo con password numerica.</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::AddressEditor</name>
    <message>
        <source>%1 (not allowed)</source>
        <translation>%1 (non ammesso)</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Ambiente</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Punto</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Livello</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interfaccia</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::ConnectDialog</name>
    <message>
        <source>HMAC authentication</source>
        <translation>Autenticazione HMAC</translation>
    </message>
    <message>
        <source>Connect to %1</source>
        <translation>Connetti a %1</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connetti</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::ConnectionInputs</name>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Hide the password</source>
        <translation>Nascondi la password</translation>
    </message>
    <message>
        <source>Show the password</source>
        <translation>Mostra la password</translation>
    </message>
    <message>
        <source>Remote Host</source>
        <translation>Host remoto</translation>
    </message>
    <message>
        <source>Remote Password</source>
        <translation>Password remota</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::DeviceControls</name>
    <message>
        <source>Switch</source>
        <translation>Interruttore</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Livello</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Movimento</translation>
    </message>
    <message>
        <source>Set point</source>
        <translation>Set point</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modalità</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Sorgente</translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation>Scenario</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Potenza</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Oggi</translation>
    </message>
    <message>
        <source>This month</source>
        <translation>Questo mese</translation>
    </message>
    <message>
        <source>The gateway is not connected.</source>
        <translation>Il gateway non è connesso.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatico</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Spento</translation>
    </message>
    <message>
        <source>Protection</source>
        <translation>Protezione</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuale</translation>
    </message>
    <message>
        <source>Heating</source>
        <translation>Riscaldamento</translation>
    </message>
    <message>
        <source>Cooling</source>
        <translation>Raffrescamento</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Ventilazione</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>Deumidificazione</translation>
    </message>
    <message>
        <source>State unknown</source>
        <translation>Stato sconosciuto</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Acceso</translation>
    </message>
    <message>
        <source>level %1 %</source>
        <translation>livello %1 %</translation>
    </message>
    <message>
        <source>going up</source>
        <translation>in salita</translation>
    </message>
    <message>
        <source>going down</source>
        <translation>in discesa</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>fermo</translation>
    </message>
    <message>
        <source>temperature %1 °C</source>
        <translation>temperatura %1 °C</translation>
    </message>
    <message>
        <source>set point %1 °C</source>
        <translation>set point %1 °C</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>bloccato</translation>
    </message>
    <message>
        <source>volume %1</source>
        <translation>volume %1</translation>
    </message>
    <message>
        <source>power %1 %2</source>
        <translation>potenza %1 %2</translation>
    </message>
    <message>
        <source>%1 lx</source>
        <translation>%1 lx</translation>
    </message>
    <message>
        <source>presence</source>
        <translation>presenza</translation>
    </message>
    <message>
        <source>nobody</source>
        <translation>nessuno</translation>
    </message>
    <message>
        <source>station %1</source>
        <translation>stazione %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connesso</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Giù</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Imposta</translation>
    </message>
    <message>
        <source>Run scenario %1</source>
        <translation>Esegui scenario %1</translation>
    </message>
    <message>
        <source>Ask Totals</source>
        <translation>Richiedi totali</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::DeviceDetails</name>
    <message>
        <source>description</source>
        <translation>descrizione</translation>
    </message>
    <message>
        <source>type</source>
        <translation>tipo</translation>
    </message>
    <message>
        <source>address</source>
        <translation>indirizzo</translation>
    </message>
    <message>
        <source>Select a device to see its settings.</source>
        <translation>Selezionare un dispositivo per vederne le impostazioni.</translation>
    </message>
    <message>
        <source>%1 (id %2)</source>
        <translation>%1 (id %2)</translation>
    </message>
    <message>
        <source>Scenario number</source>
        <translation>Numero scenario</translation>
    </message>
    <message>
        <source>Scenario level</source>
        <translation>Livello scenario</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>Lowest set-point</source>
        <translation>Set-point minimo</translation>
    </message>
    <message>
        <source>Highest set-point</source>
        <translation>Set-point massimo</translation>
    </message>
    <message>
        <source>Set-point step</source>
        <translation>Passo del set-point</translation>
    </message>
    <message>
        <source>Fan coil</source>
        <translation>Fan coil</translation>
    </message>
    <message>
        <source>Heating</source>
        <translation>Riscaldamento</translation>
    </message>
    <message>
        <source>Cooling</source>
        <translation>Raffrescamento</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Ventilazione</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>Deumidificazione</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatico</translation>
    </message>
    <message>
        <source>Mode %1</source>
        <translation>Modo %1</translation>
    </message>
    <message>
        <source>Addressing</source>
        <translation>Indirizzamento</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>Indirizzo IP</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Univocal code</source>
        <translation>Codice univoco</translation>
    </message>
    <message>
        <source>Sound system</source>
        <translation>Impianto audio</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>Visualizzatore</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unità</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>Energia</translation>
    </message>
    <message>
        <source>Consumption</source>
        <translation>Consumo</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Produzione</translation>
    </message>
    <message>
        <source>Economic evaluation</source>
        <translation>Valutazione economica</translation>
    </message>
    <message>
        <source>Tariff</source>
        <translation>Tariffa</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Valuta</translation>
    </message>
    <message>
        <source>Load central unit</source>
        <translation>Centrale controllo carichi</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Descrizione</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Indirizzo</translation>
    </message>
    <message>
        <source>Reads</source>
        <translation>Si legge</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::EnergyChart</name>
    <message>
        <source>The meter did not send the whole series.</source>
        <translation>Il contatore non ha inviato la serie completa.</translation>
    </message>
    <message>
        <source>The meter has no address.</source>
        <translation>Il contatore non ha un indirizzo.</translation>
    </message>
    <message>
        <source>Not connected to the gateway.</source>
        <translation>Non connesso al gateway.</translation>
    </message>
    <message numerus="yes">
        <source>The meter sent a series of %n value(s).</source>
        <translation>
            <numerusform>Il contatore ha inviato una serie di %n valore.</numerusform>
            <numerusform>Il contatore ha inviato una serie di %n valori.</numerusform>
        </translation>
    </message>
    <message>
        <source>The meter refused the request.</source>
        <translation>Il contatore ha rifiutato la richiesta.</translation>
    </message>
    <message>
        <source>The meter sent no series.</source>
        <translation>Il contatore non ha inviato alcuna serie.</translation>
    </message>
    <message>
        <source>The connection closed before the whole series arrived.</source>
        <translation>La connessione si è chiusa prima che arrivasse la serie completa.</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Giorno</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>Value (%1)</source>
        <translation>Valore (%1)</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Esporta CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>File CSV (*.csv)</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mese</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>Esporta CSV…</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::FindingsModel</name>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 e un altro</numerusform>
            <numerusform>%1 e altri %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Segnalazione</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivi</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::KelvoTab</name>
    <message>
        <source>Clear</source>
        <translation>Pulisci</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Evento</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::LiveStateText</name>
    <message>
        <source>on</source>
        <translation>acceso</translation>
    </message>
    <message>
        <source>off</source>
        <translation>spento</translation>
    </message>
    <message>
        <source>going up</source>
        <translation>in salita</translation>
    </message>
    <message>
        <source>going down</source>
        <translation>in discesa</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>fermo</translation>
    </message>
    <message>
        <source>set %1</source>
        <translation>impostata %1</translation>
    </message>
    <message>
        <source>protection</source>
        <translation>protezione</translation>
    </message>
    <message>
        <source>manual</source>
        <translation>manuale</translation>
    </message>
    <message>
        <source>automatic</source>
        <translation>automatico</translation>
    </message>
    <message>
        <source>heating</source>
        <translation>riscaldamento</translation>
    </message>
    <message>
        <source>cooling</source>
        <translation>raffrescamento</translation>
    </message>
    <message>
        <source>fan</source>
        <translation>ventilazione</translation>
    </message>
    <message>
        <source>dry</source>
        <translation>deumidificazione</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>bloccato</translation>
    </message>
    <message>
        <source>%1 lx</source>
        <translation>%1 lx</translation>
    </message>
    <message>
        <source>presence</source>
        <translation>presenza</translation>
    </message>
    <message>
        <source>nobody</source>
        <translation>nessuno</translation>
    </message>
    <message>
        <source>volume %1</source>
        <translation>volume %1</translation>
    </message>
    <message>
        <source>station %1</source>
        <translation>stazione %1</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::LogExporter</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::LogModel</name>
    <message>
        <source>Date Time</source>
        <translation>Data e ora</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorità</translation>
    </message>
    <message>
        <source>Open Message</source>
        <translation>Messaggio</translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation>Significato</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::LogView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copia</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::MainWindow</name>
    <message>
        <source>English</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuovo</translation>
    </message>
    <message>
        <source>Create a new tester&apos;s window</source>
        <translation>Crea una nuova finestra di test</translation>
    </message>
    <message>
        <source>&amp;Clear Settings</source>
        <translation>&amp;Cancella impostazioni</translation>
    </message>
    <message>
        <source>Clear settings file.</source>
        <translation>Cancella il file delle impostazioni.</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Esce dall&apos;applicazione</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>C&amp;hiudi</translation>
    </message>
    <message>
        <source>Close the active tester&apos;s window</source>
        <translation>Chiude la finestra di test attiva</translation>
    </message>
    <message>
        <source>Close &amp;All</source>
        <translation>Chiudi &amp;tutte</translation>
    </message>
    <message>
        <source>Close all the windows</source>
        <translation>Chiude tutte le finestre</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Affianca</translation>
    </message>
    <message>
        <source>Tile the windows</source>
        <translation>Affianca le finestre</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Cascata</translation>
    </message>
    <message>
        <source>Cascade the windows</source>
        <translation>Dispone le finestre a cascata</translation>
    </message>
    <message>
        <source>Ne&amp;xt</source>
        <translation>&amp;Successiva</translation>
    </message>
    <message>
        <source>Move the focus to the next tester&apos;s window</source>
        <translation>Passa alla finestra di test successiva</translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation>&amp;Precedente</translation>
    </message>
    <message>
        <source>Move the focus to the previous tester&apos;s window</source>
        <translation>Passa alla finestra di test precedente</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Lingua</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>F&amp;inestra</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>KelvoNet Client</source>
        <translation>KelvoNet Client</translation>
    </message>
    <message>
        <source>No tester&apos;s window is active.</source>
        <translation>Nessuna finestra di test è attiva.</translation>
    </message>
    <message>
        <source>Export Log</source>
        <translation>Esporta registro</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>File CSV (*.csv);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Log saved to %1</source>
        <translation>Registro salvato in %1</translation>
    </message>
    <message>
        <source>&amp;Export Log…</source>
        <translation>Esporta &amp;registro…</translation>
    </message>
    <message>
        <source>Save the log of the active tester&apos;s window as CSV</source>
        <translation>Salva in CSV il registro della finestra di test attiva</translation>
    </message>
    <message>
        <source>KelvoNet Client %1</source>
        <translation>KelvoNet Client %1</translation>
    </message>
    <message>
        <source>A test bench for home-automation gateways that speak KelvoNet.</source>
        <translation>Un banco di prova per i gateway di domotica che parlano KelvoNet.</translation>
    </message>
    <message>
        <source>Qt %1</source>
        <translation>Qt %1</translation>
    </message>
    <message>
        <source>Licence: %1</source>
        <translation>Licenza: %1</translation>
    </message>
    <message>
        <source>About KelvoNet Client</source>
        <translation>Informazioni su KelvoNet Client</translation>
    </message>
    <message>
        <source>&amp;About KelvoNet Client</source>
        <translation>&amp;Informazioni su KelvoNet Client</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and licence</source>
        <translation>Mostra la versione e la licenza del programma</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Informazioni su &amp;Qt</translation>
    </message>
    <message>
        <source>Show the version of the Qt library</source>
        <translation>Mostra la versione della libreria Qt</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Apri progetto</translation>
    </message>
    <message>
        <source>Cannot open %1:
%2</source>
        <translation>Impossibile aprire %1:
%2</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>Aperto %1</translation>
    </message>
    <message>
        <source>Projects (*.wdprj);;Plant files (*.vro);;All files (*)</source>
        <translation>Progetti (*.wdprj);;File impianto (*.vro);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Nessun progetto recente</translation>
    </message>
    <message>
        <source>&amp;Open Project…</source>
        <translation>&amp;Apri progetto…</translation>
    </message>
    <message>
        <source>Open a project or plant file in a project window</source>
        <translation>Apre un progetto o un file impianto in una finestra di progetto</translation>
    </message>
    <message>
        <source>&amp;Recent Projects</source>
        <translation>Progetti &amp;recenti</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Save the active project</source>
        <translation>Salva il progetto attivo</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Salva &amp;come…</translation>
    </message>
    <message>
        <source>Save the active project under another name</source>
        <translation>Salva il progetto attivo con un altro nome</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::ProjectDocument</name>
    <message>
        <source>%1 is not a project file (%2).</source>
        <translation>%1 non è un file di progetto (%2).</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 non esiste.</translation>
    </message>
    <message>
        <source>%1 could not be read.</source>
        <translation>Impossibile leggere %1.</translation>
    </message>
    <message>
        <source>untitled.wdprj</source>
        <translation>senza_titolo.wdprj</translation>
    </message>
    <message>
        <source>The project has no file yet: use Save As.</source>
        <translation>Il progetto non ha ancora un file: usare Salva come.</translation>
    </message>
    <message>
        <source>%1 could not be written; the file on disk is as it was.</source>
        <translation>Impossibile scrivere %1; il file su disco è rimasto com&apos;era.</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::ProjectTreeModel</name>
    <message>
        <source>DHCP, code %1</source>
        <translation>DHCP, codice %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Indirizzo</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>devices: %1</source>
        <translation>dispositivi: %1</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::ProjectWindow</name>
    <message>
        <source>Add %1</source>
        <translation>Aggiungi %1</translation>
    </message>
    <message>
        <source>Edit %1 of %2</source>
        <translation>Modifica %1 di %2</translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation>Sposta %1</translation>
    </message>
    <message>
        <source>Project %1[*]</source>
        <translation>Progetto %1[*]</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnetti</translation>
    </message>
    <message>
        <source>Connect…</source>
        <translation>Connetti…</translation>
    </message>
    <message>
        <source>Findings (%1)</source>
        <translation>Segnalazioni (%1)</translation>
    </message>
    <message>
        <source>online</source>
        <translation>in linea</translation>
    </message>
    <message>
        <source>offline: %1</source>
        <translation>non in linea: %1</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Comando</translation>
    </message>
    <message>
        <source>connecting to %1:%2</source>
        <translation>connessione a %1:%2</translation>
    </message>
    <message numerus="yes">
        <source>Probe All: %1 of %n device(s) did not answer.</source>
        <translation>
            <numerusform>Interroga tutti: %1 di %n dispositivo non ha risposto.</numerusform>
            <numerusform>Interroga tutti: %1 di %n dispositivi non hanno risposto.</numerusform>
        </translation>
    </message>
    <message>
        <source>Probe All stopped: %1</source>
        <translation>Interroga tutti interrotto: %1</translation>
    </message>
    <message>
        <source>silent</source>
        <translation>muto</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>rifiutato</translation>
    </message>
    <message>
        <source>New %1</source>
        <translation>Nuovo %1</translation>
    </message>
    <message>
        <source>New gateway</source>
        <translation>Nuovo gateway</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Salva progetto</translation>
    </message>
    <message numerus="yes">
        <source>The project has %n error(s); a gateway may not accept it as it is. Save it anyway?</source>
        <translation>
            <numerusform>Il progetto ha %n errore; un gateway potrebbe non accettarlo così. Salvarlo comunque?</numerusform>
            <numerusform>Il progetto ha %n errori; un gateway potrebbe non accettarlo così. Salvarlo comunque?</numerusform>
        </translation>
    </message>
    <message>
        <source>Save Project As</source>
        <translation>Salva progetto come</translation>
    </message>
    <message>
        <source>Projects (*.wdprj)</source>
        <translation>Progetti (*.wdprj)</translation>
    </message>
    <message>
        <source>Close Project</source>
        <translation>Chiudi progetto</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 ha modifiche non salvate. Salvarle?</translation>
    </message>
    <message>
        <source>Filter by name, address or type</source>
        <translation>Filtra per nome, indirizzo o tipo</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>Aggiungi dispositivo</translation>
    </message>
    <message>
        <source>Add Gateway</source>
        <translation>Aggiungi gateway</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Sposta su</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Sposta giù</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Probe All</source>
        <translation>Interroga tutti</translation>
    </message>
    <message>
        <source>Open a live session with the gateway of the selection</source>
        <translation>Apre una sessione dal vivo con il gateway della selezione</translation>
    </message>
    <message>
        <source>Ask every device of the gateway for its state and mark those that do not answer</source>
        <translation>Chiede lo stato a ogni dispositivo del gateway e segna quelli che non rispondono</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Rimuovi %1</translation>
    </message>
    <message>
        <source>Gateways: %1 · Devices: %2 · Errors: %3 · Warnings: %4</source>
        <translation>Gateway: %1 · Dispositivi: %2 · Errori: %3 · Avvisi: %4</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Dal vivo</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::SendLine</name>
    <message>
        <source>Priority</source>
        <translation>Priorità</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Ciclo</translation>
    </message>
    <message>
        <source>Queue %1</source>
        <translation>Coda %1</translation>
    </message>
    <message>
        <source> sec</source>
        <translation> sec</translation>
    </message>
</context>
<context>
    <name>Velmar::Tester::StatusPanel</name>
    <message>
        <source>Close Send</source>
        <translation>Chiudi invio</translation>
    </message>
    <message>
        <source>Open Event</source>
        <translation>Apri eventi</translation>
    </message>
    <message>
        <source>Event Disconnected 
%1</source>
        <translation>Eventi: disconnesso 
%1</translation>
    </message>
    <message>
        <source>Event Disconnected</source>
        <translation>Eventi: disconnesso</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connessione...</translation>
    </message>
    <message>
        <source>Closing...</source>
        <translation>Chiusura...</translation>
    </message>
    <message>
        <source>Close Event</source>
        <translation>Chiudi eventi</translation>
    </message>
    <message>
        <source>Authenticating...</source>
        <translation>Autenticazione...</translation>
    </message>
    <message>
        <source>Event Connected</source>
        <translation>Eventi: connesso</translation>
    </message>
    <message>
        <source>Event Invalid port: %1</source>
        <translation>Eventi: porta non valida: %1</translation>
    </message>
    <message>
        <source>Event Invalid password: digits only without HMAC</source>
        <translation>Eventi: password non valida: senza HMAC solo cifre</translation>
    </message>
    <message>
        <source>Disconnected 
%1</source>
        <translation>disconnesso 
%1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>disconnesso</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>connesso</translation>
    </message>
    <message>
        <source>Invalid port: %1</source>
        <translation>porta non valida: %1</translation>
    </message>
    <message>
        <source>Invalid password: digits only without HMAC</source>
        <translation>password non valida: senza HMAC solo cifre</translation>
    </message>
    <message>
        <source>line %1: no frame to send</source>
        <translation>riga %1: nessun frame da inviare</translation>
    </message>
    <message>
        <source>line %1: frame too short to send: %2</source>
        <translation>riga %1: frame troppo corto da inviare: %2</translation>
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
        <translation>è un collegamento simbolico</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>non è un file regolare</translation>
    </message>
    <message>
        <source>it belongs to another user</source>
        <translation>appartiene a un altro utente</translation>
    </message>
    <message>
        <source>it exists</source>
        <translation>esiste già</translation>
    </message>
    <message>
        <source>it is not a regular file of this user</source>
        <translation>non è un file regolare di questo utente</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>il file non è aperto</translation>
    </message>
</context>
</TS>
