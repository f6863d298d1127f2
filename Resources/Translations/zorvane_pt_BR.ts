<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Zorvane</name>
    <message>
        <source>%1 failed (OSStatus %2 / %3)</source>
        <translation>%1 falhou (OSStatus %2 / %3)</translation>
    </message>
    <message>
        <source>No audio output device.</source>
        <translation>Nenhum dispositivo de saída de áudio.</translation>
    </message>
    <message>
        <source>Could not identify this app&apos;s audio process; not starting, to avoid an audio feedback loop.</source>
        <translation>Não foi possível identificar o processo de áudio deste app; o equalizador não será iniciado, para evitar um loop de retorno de áudio.</translation>
    </message>
    <message>
        <source>“%1” belongs to another audio app (%2) that already processes system audio. Choose your headphones or speakers as the output to use this equalizer.</source>
        <translation>“%1” pertence a outro app de áudio (%2) que já processa o áudio do sistema. Escolha seus fones ou alto-falantes como saída para usar este equalizador.</translation>
    </message>
    <message>
        <source>“%1” is an aggregate or multi-output device, which cannot be combined with the equalizer yet.</source>
        <translation>“%1” é um dispositivo agregado ou de várias saídas, que ainda não pode ser combinado com o equalizador.</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microfone</translation>
    </message>
    <message>
        <source>HID device</source>
        <translation>Dispositivo HID</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>Básico</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avançado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Iniciando…</translation>
    </message>
    <message>
        <source>Processing audio on %1 · %2 kHz</source>
        <translation>Processando o áudio em %1 · %2 kHz</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Bateria</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>Estado da conexão</translation>
    </message>
    <message>
        <source>Device information</source>
        <translation>Informações do dispositivo</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Equalizer</source>
        <translation>Equalizador</translation>
    </message>
    <message>
        <source>Noise cancelling</source>
        <translation>Cancelamento de ruído</translation>
    </message>
    <message>
        <source>Ambient sound</source>
        <translation>Som ambiente</translation>
    </message>
    <message>
        <source>Speak-to-Chat</source>
        <translation>Speak-to-Chat</translation>
    </message>
    <message>
        <source>Spatial audio</source>
        <translation>Áudio espacial</translation>
    </message>
    <message>
        <source>Pointer sensitivity (DPI)</source>
        <translation>Sensibilidade do ponteiro (DPI)</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Botões</translation>
    </message>
    <message>
        <source>Scrolling</source>
        <translation>Rolagem</translation>
    </message>
    <message>
        <source>Lighting</source>
        <translation>Iluminação</translation>
    </message>
    <message>
        <source>RGB profiles</source>
        <translation>Perfis RGB</translation>
    </message>
    <message>
        <source>Key mapping</source>
        <translation>Mapeamento de teclas</translation>
    </message>
    <message>
        <source>Macros</source>
        <translation>Macros</translation>
    </message>
    <message>
        <source>Device identification failed: %1</source>
        <translation>Falha ao identificar o dispositivo: %1</translation>
    </message>
    <message>
        <source>The device did not answer in time (%1).</source>
        <translation>O dispositivo não respondeu a tempo (%1).</translation>
    </message>
    <message>
        <source>The device rejected %1 (error %2).</source>
        <translation>O dispositivo recusou %1 (erro %2).</translation>
    </message>
    <message>
        <source>Unexpected response from device: %1</source>
        <translation>Resposta inesperada do dispositivo: %1</translation>
    </message>
    <message>
        <source>Value not supported by the device: %1</source>
        <translation>Valor não suportado pelo dispositivo: %1</translation>
    </message>
    <message>
        <source>%1 is not available on this device.</source>
        <translation>%1 não está disponível neste dispositivo.</translation>
    </message>
    <message>
        <source>The driver is not connected to the device.</source>
        <translation>O driver não está conectado ao dispositivo.</translation>
    </message>
    <message>
        <source>Validated</source>
        <translation>Validado</translation>
    </message>
    <message>
        <source>Experimental</source>
        <translation>Experimental</translation>
    </message>
    <message>
        <source>Identification only</source>
        <translation>Somente identificação</translation>
    </message>
    <message>
        <source>Discovered</source>
        <translation>Descoberto</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Driver: %1</source>
        <translation>Driver: %1</translation>
    </message>
    <message>
        <source>Low battery (%1)</source>
        <translation>Bateria fraca (%1)</translation>
    </message>
    <message>
        <source>battery reading</source>
        <translation>leitura da bateria</translation>
    </message>
    <message>
        <source>%1 now acts as %2</source>
        <translation>%1 agora funciona como %2</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erro desconhecido</translation>
    </message>
    <message>
        <source>connection</source>
        <translation>conexão</translation>
    </message>
    <message>
        <source>device information</source>
        <translation>informações do dispositivo</translation>
    </message>
    <message>
        <source>firmware reading</source>
        <translation>leitura do firmware</translation>
    </message>
    <message>
        <source>Identified</source>
        <translation>Identificado</translation>
    </message>
    <message>
        <source>Read settings for profile</source>
        <translation>Ler os ajustes para o perfil</translation>
    </message>
    <message>
        <source>Apply profile “%1”</source>
        <translation>Aplicar o perfil “%1”</translation>
    </message>
    <message>
        <source>%1: unknown device</source>
        <translation>%1: dispositivo desconhecido</translation>
    </message>
    <message>
        <source>%1: not connected</source>
        <translation>%1: não conectado</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>This backup comes from a newer Zorvane (format %1). Update the app first.</source>
        <translation>Este backup vem de um Zorvane mais novo (formato %1). Atualize o app primeiro.</translation>
    </message>
    <message>
        <source>This file is not a Zorvane settings backup.</source>
        <translation>Este arquivo não é um backup de ajustes do Zorvane.</translation>
    </message>
    <message>
        <source>The profiles in this file could not be read. Nothing was changed.</source>
        <translation>Não foi possível ler os perfis deste arquivo. Nada foi alterado.</translation>
    </message>
    <message>
        <source>Match system</source>
        <translation>Igual ao sistema</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Escuro</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Graphite</source>
        <translation>Grafite</translation>
    </message>
    <message>
        <source>Ocean</source>
        <translation>Oceano</translation>
    </message>
    <message>
        <source>Plum</source>
        <translation>Ameixa</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>Areia</translation>
    </message>
    <message>
        <source>High contrast</source>
        <translation>Alto contraste</translation>
    </message>
    <message>
        <source>Built-in</source>
        <translation>Integrado</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>Bluetooth LE</source>
        <translation>Bluetooth LE</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source>DisplayPort</source>
        <translation>DisplayPort</translation>
    </message>
    <message>
        <source>AirPlay</source>
        <translation>AirPlay</translation>
    </message>
    <message>
        <source>Thunderbolt</source>
        <translation>Thunderbolt</translation>
    </message>
    <message>
        <source>Virtual</source>
        <translation>Virtual</translation>
    </message>
    <message>
        <source>Aggregate</source>
        <translation>Agregado</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Outro</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Esquerdo</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direito</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Estojo</translation>
    </message>
    <message>
        <source>Left earbud</source>
        <translation>Fone esquerdo</translation>
    </message>
    <message>
        <source>Right earbud</source>
        <translation>Fone direito</translation>
    </message>
    <message>
        <source>Vendor protocol</source>
        <translation>Protocolo do fabricante</translation>
    </message>
    <message>
        <source>macOS</source>
        <translation>macOS</translation>
    </message>
    <message>
        <source>Read from the device by Zorvane</source>
        <translation>Lido do dispositivo pelo Zorvane</translation>
    </message>
    <message>
        <source>Reported by macOS</source>
        <translation>Informado pelo macOS</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Crítica</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baixa</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Boa</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Cheia</translation>
    </message>
    <message>
        <source>On battery</source>
        <translation>Na bateria</translation>
    </message>
    <message>
        <source>Charging</source>
        <translation>Carregando</translation>
    </message>
    <message>
        <source>Fully charged</source>
        <translation>Carga completa</translation>
    </message>
    <message>
        <source>Charging error</source>
        <translation>Erro ao carregar</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
    <message>
        <source>Shortcut %1</source>
        <translation>Atalho %1</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Abrir %1</translation>
    </message>
    <message>
        <source>Nothing</source>
        <translation>Nada</translation>
    </message>
    <message>
        <source>Left click</source>
        <translation>Clique esquerdo</translation>
    </message>
    <message>
        <source>Right click</source>
        <translation>Clique direito</translation>
    </message>
    <message>
        <source>Middle click</source>
        <translation>Clique do meio</translation>
    </message>
    <message>
        <source>Back (mouse button 4)</source>
        <translation>Voltar (botão 4 do mouse)</translation>
    </message>
    <message>
        <source>Forward (mouse button 5)</source>
        <translation>Avançar (botão 5 do mouse)</translation>
    </message>
    <message>
        <source>Desktop to the left</source>
        <translation>Área de trabalho à esquerda</translation>
    </message>
    <message>
        <source>Desktop to the right</source>
        <translation>Área de trabalho à direita</translation>
    </message>
    <message>
        <source>Mission Control</source>
        <translation>Mission Control</translation>
    </message>
    <message>
        <source>Application windows</source>
        <translation>Janelas do aplicativo</translation>
    </message>
    <message>
        <source>Copy part of the screen</source>
        <translation>Copiar parte da tela</translation>
    </message>
    <message>
        <source>Copy the whole screen</source>
        <translation>Copiar a tela inteira</translation>
    </message>
    <message>
        <source>Save part of the screen as a file</source>
        <translation>Salvar parte da tela como arquivo</translation>
    </message>
    <message>
        <source>Save the whole screen as a file</source>
        <translation>Salvar a tela inteira como arquivo</translation>
    </message>
    <message>
        <source>Back (⌘[)</source>
        <translation>Voltar (⌘[)</translation>
    </message>
    <message>
        <source>Forward (⌘])</source>
        <translation>Avançar (⌘])</translation>
    </message>
    <message>
        <source>Screenshot tools</source>
        <translation>Ferramentas de captura de tela</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Colar</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Reproduzir/Pausar</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Próxima faixa</translation>
    </message>
    <message>
        <source>Previous track</source>
        <translation>Faixa anterior</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Aumentar volume</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Diminuir volume</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Next tab</source>
        <translation>Próxima aba</translation>
    </message>
    <message>
        <source>Previous tab</source>
        <translation>Aba anterior</translation>
    </message>
    <message>
        <source>New tab</source>
        <translation>Nova aba</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>Fechar aba</translation>
    </message>
    <message>
        <source>Reopen closed tab</source>
        <translation>Reabrir aba fechada</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Reduzir</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Tamanho real</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>Spotlight</translation>
    </message>
    <message>
        <source>Show desktop</source>
        <translation>Mostrar a área de trabalho</translation>
    </message>
    <message>
        <source>Lock screen</source>
        <translation>Bloquear a tela</translation>
    </message>
    <message>
        <source>Turn the system equalizer on or off</source>
        <translation>Ligar ou desligar o equalizador do sistema</translation>
    </message>
    <message>
        <source>Next equalizer preset</source>
        <translation>Próximo preset do equalizador</translation>
    </message>
    <message>
        <source>Switch headphones noise control</source>
        <translation>Alternar o controle de ruído dos fones</translation>
    </message>
    <message>
        <source>Mute or unmute the microphone</source>
        <translation>Silenciar ou reativar o microfone</translation>
    </message>
    <message>
        <source>Open Zorvane</source>
        <translation>Abrir o Zorvane</translation>
    </message>
    <message>
        <source>Click</source>
        <translation>Clique</translation>
    </message>
    <message>
        <source>Hold and move up</source>
        <translation>Segurar e mover para cima</translation>
    </message>
    <message>
        <source>Hold and move down</source>
        <translation>Segurar e mover para baixo</translation>
    </message>
    <message>
        <source>Hold and move left</source>
        <translation>Segurar e mover para a esquerda</translation>
    </message>
    <message>
        <source>Hold and move right</source>
        <translation>Segurar e mover para a direita</translation>
    </message>
    <message>
        <source>Mouse</source>
        <translation>Mouse</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Teclado</translation>
    </message>
    <message>
        <source>Headphones</source>
        <translation>Fones de ouvido</translation>
    </message>
    <message>
        <source>Headset</source>
        <translation>Headset</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Alto-falante</translation>
    </message>
    <message>
        <source>Receiver</source>
        <translation>Receptor</translation>
    </message>
    <message>
        <source>Game controller</source>
        <translation>Controle de jogo</translation>
    </message>
    <message>
        <source>Tablet</source>
        <translation>Tablet</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefone</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message>
        <source>IOKit HID</source>
        <translation>IOKit HID</translation>
    </message>
    <message>
        <source>macOS Bluetooth inventory</source>
        <translation>Inventário Bluetooth do macOS</translation>
    </message>
    <message>
        <source>Logitech receiver pairing list</source>
        <translation>Lista de pareamento do receptor Logitech</translation>
    </message>
    <message>
        <source>No driver</source>
        <translation>Sem driver</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inativo</translation>
    </message>
    <message>
        <source>Needs %1</source>
        <translation>Requer %1</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Same as macOS</source>
        <translation>Igual ao macOS</translation>
    </message>
    <message>
        <source>Natural</source>
        <translation>Natural</translation>
    </message>
    <message>
        <source>Traditional</source>
        <translation>Tradicional</translation>
    </message>
    <message>
        <source>2.4 GHz receiver</source>
        <translation>Receptor 2,4 GHz</translation>
    </message>
    <message>
        <source>Attempted to decode UUID from invalid UUID string.</source>
        <translation>Tentativa de decodificar um UUID a partir de um texto de UUID inválido.</translation>
    </message>
    <message>
        <source>Speak-to-Chat on</source>
        <translation>Speak-to-Chat ligado</translation>
    </message>
    <message>
        <source>Speak-to-Chat off</source>
        <translation>Speak-to-Chat desligado</translation>
    </message>
    <message>
        <source>Buttons: %1 changed</source>
        <translation>Botões: %1 alterado</translation>
    </message>
    <message>
        <source>Buttons: mouse defaults</source>
        <translation>Botões: padrões do mouse</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>um objeto</translation>
    </message>
    <message>
        <source>The number %1 does not fit in %2.</source>
        <translation>O número %1 não cabe em %2.</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>uma lista</translation>
    </message>
    <message>
        <source>The key/value array has an odd number of elements: the last key has no value.</source>
        <translation>A lista de chaves e valores tem um número ímpar de elementos: a última chave não tem valor.</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>um número</translation>
    </message>
    <message>
        <source>The date %1 is out of range.</source>
        <translation>A data %1 está fora do intervalo.</translation>
    </message>
    <message>
        <source>a value</source>
        <translation>um valor</translation>
    </message>
    <message>
        <source>a signed 8-bit integer</source>
        <translation>um inteiro de 8 bits com sinal</translation>
    </message>
    <message>
        <source>a signed 16-bit integer</source>
        <translation>um inteiro de 16 bits com sinal</translation>
    </message>
    <message>
        <source>a signed 32-bit integer</source>
        <translation>um inteiro de 32 bits com sinal</translation>
    </message>
    <message>
        <source>a signed 64-bit integer</source>
        <translation>um inteiro de 64 bits com sinal</translation>
    </message>
    <message>
        <source>an unsigned 8-bit integer</source>
        <translation>um inteiro de 8 bits sem sinal</translation>
    </message>
    <message>
        <source>an unsigned 16-bit integer</source>
        <translation>um inteiro de 16 bits sem sinal</translation>
    </message>
    <message>
        <source>an unsigned 32-bit integer</source>
        <translation>um inteiro de 32 bits sem sinal</translation>
    </message>
    <message>
        <source>an unsigned 64-bit integer</source>
        <translation>um inteiro de 64 bits sem sinal</translation>
    </message>
    <message>
        <source>a Boolean</source>
        <translation>um booleano</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>um texto</translation>
    </message>
    <message>
        <source>Cannot initialize %1 from invalid value &quot;%2&quot;.</source>
        <translation>Não é possível inicializar %1 a partir do valor inválido &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>A range needs exactly two elements, found %1.</source>
        <translation>Um intervalo precisa de exatamente dois elementos; foram encontrados %1.</translation>
    </message>
    <message>
        <source>The range&apos;s lower bound %1 is greater than its upper bound %2.</source>
        <translation>O limite inferior %1 do intervalo é maior que o limite superior %2.</translation>
    </message>
    <message>
        <source>null</source>
        <translation>nulo</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>nada</translation>
    </message>
    <message>
        <source>Expected to decode %1 but found %2 instead.</source>
        <translation>Era esperado decodificar %1, mas foi encontrado %2.</translation>
    </message>
    <message>
        <source>No value associated with key &quot;%1&quot;.</source>
        <translation>Nenhum valor associado à chave &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Expected %1 but found null instead.</source>
        <translation>Era esperado %1, mas foi encontrado nulo.</translation>
    </message>
    <message>
        <source>Invalid number of keys found, expected one.</source>
        <translation>Número inválido de chaves; era esperada uma.</translation>
    </message>
    <message>
        <source>The given data was not valid JSON.</source>
        <translation>Os dados fornecidos não são JSON válido.</translation>
    </message>
    <message>
        <source>Unable to encode %1 directly in JSON.</source>
        <translation>Não é possível codificar %1 diretamente em JSON.</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>Idea</source>
        <translation>Ideia</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Avaliação</translation>
    </message>
    <message>
        <source>No connection to the internet.</source>
        <translation>Sem conexão com a internet.</translation>
    </message>
    <message>
        <source>The form did not accept it (error %1).</source>
        <translation>O formulário não aceitou o envio (erro %1).</translation>
    </message>
    <message>
        <source>The operation was cancelled.</source>
        <translation>A operação foi cancelada.</translation>
    </message>
    <message>
        <source>The thread that was to run the operation has ended.</source>
        <translation>A thread que executaria a operação terminou.</translation>
    </message>
    <message>
        <source>Input Monitoring</source>
        <translation>Monitoramento de Entrada</translation>
    </message>
    <message>
        <source>Device connected to this Mac</source>
        <translation>Dispositivo conectado a este Mac</translation>
    </message>
    <message>
        <source> is required.</source>
        <translation> é necessário.</translation>
    </message>
    <message>
        <source>HID interface 0x%04X not found on this device.</source>
        <translation>Interface HID 0x%04X não encontrada neste dispositivo.</translation>
    </message>
    <message>
        <source>Could not open the device (IOReturn 0x%08X).</source>
        <translation>Não foi possível abrir o dispositivo (IOReturn 0x%08X).</translation>
    </message>
    <message>
        <source>Write to device failed (IOReturn 0x%08X).</source>
        <translation>Falha ao escrever no dispositivo (IOReturn 0x%08X).</translation>
    </message>
    <message>
        <source>Bluetooth service </source>
        <translation>Serviço Bluetooth </translation>
    </message>
    <message>
        <source> not found on this device.</source>
        <translation> não encontrado neste dispositivo.</translation>
    </message>
    <message>
        <source>The device is no longer available.</source>
        <translation>O dispositivo não está mais disponível.</translation>
    </message>
    <message>
        <source>The connection to the device was closed.</source>
        <translation>A conexão com o dispositivo foi fechada.</translation>
    </message>
    <message>
        <source>The device&apos;s control channel did not open. Another app on this Mac (another Zorvane window, the zrvn tool or a vendor app) is probably using it.</source>
        <translation>O canal de controle do dispositivo não abriu. Outro app neste Mac (outra janela do Zorvane, a ferramenta zrvn ou um app do fabricante) provavelmente o está usando.</translation>
    </message>
    <message>
        <source>Hardware revision (bcdDevice)</source>
        <translation>Revisão de hardware (bcdDevice)</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Conexão</translation>
    </message>
    <message>
        <source>Vendor HID interface</source>
        <translation>Interface HID do fabricante</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Left button</source>
        <translation>Botão esquerdo</translation>
    </message>
    <message>
        <source>Right button</source>
        <translation>Botão direito</translation>
    </message>
    <message>
        <source>Middle button</source>
        <translation>Botão do meio</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Gesture button</source>
        <translation>Botão de gestos</translation>
    </message>
    <message>
        <source>Smart shift</source>
        <translation>Smart shift</translation>
    </message>
    <message>
        <source>Virtual gesture button</source>
        <translation>Botão de gestos virtual</translation>
    </message>
    <message>
        <source>DPI switch</source>
        <translation>Botão de DPI</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>Raiz</translation>
    </message>
    <message>
        <source>Feature set</source>
        <translation>Conjunto de recursos</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Versão do firmware</translation>
    </message>
    <message>
        <source>Device name &amp; type</source>
        <translation>Nome e tipo do dispositivo</translation>
    </message>
    <message>
        <source>Battery status</source>
        <translation>Estado da bateria</translation>
    </message>
    <message>
        <source>Battery voltage</source>
        <translation>Tensão da bateria</translation>
    </message>
    <message>
        <source>Unified battery</source>
        <translation>Bateria unificada</translation>
    </message>
    <message>
        <source>Change host</source>
        <translation>Trocar de host</translation>
    </message>
    <message>
        <source>Reprogrammable controls v4</source>
        <translation>Controles reprogramáveis v4</translation>
    </message>
    <message>
        <source>Wireless device status</source>
        <translation>Estado do dispositivo sem fio</translation>
    </message>
    <message>
        <source>Vertical scrolling</source>
        <translation>Rolagem vertical</translation>
    </message>
    <message>
        <source>Hi-res wheel</source>
        <translation>Roda de alta resolução</translation>
    </message>
    <message>
        <source>Adjustable DPI</source>
        <translation>DPI ajustável</translation>
    </message>
    <message>
        <source>the HID++ request (%1)</source>
        <translation>a solicitação HID++ (%1)</translation>
    </message>
    <message>
        <source>the HID++ 1.0 request</source>
        <translation>a solicitação HID++ 1.0</translation>
    </message>
    <message>
        <source>HID++ version</source>
        <translation>Versão do HID++</translation>
    </message>
    <message>
        <source>Device index</source>
        <translation>Índice do dispositivo</translation>
    </message>
    <message>
        <source>%1 (direct)</source>
        <translation>%1 (direto)</translation>
    </message>
    <message>
        <source>Software ID</source>
        <translation>ID de software</translation>
    </message>
    <message>
        <source>Features</source>
        <translation>Recursos</translation>
    </message>
    <message>
        <source>%1 (%2 public)</source>
        <translation>%1 (%2 públicos)</translation>
    </message>
    <message>
        <source>Devices paired to this receiver are not listed yet. Connect them over Bluetooth or cable to configure them.</source>
        <translation>Os dispositivos pareados com este receptor ainda não são listados. Conecte-os por Bluetooth ou cabo para configurá-los.</translation>
    </message>
    <message>
        <source>Logitech device (slot %1)</source>
        <translation>Dispositivo Logitech (posição %1)</translation>
    </message>
    <message>
        <source>unnamed</source>
        <translation>sem nome</translation>
    </message>
    <message>
        <source>off</source>
        <translation>desligado</translation>
    </message>
    <message>
        <source>Paired devices</source>
        <translation>Dispositivos pareados</translation>
    </message>
    <message>
        <source>None found</source>
        <translation>Nenhum encontrado</translation>
    </message>
    <message>
        <source>Wireless keyboard (2.4 GHz receiver)</source>
        <translation>Teclado sem fio (receptor 2,4 GHz)</translation>
    </message>
    <message>
        <source>Shinetek 2.4 GHz receiver 1A2C:8FFF. The keyboard brand cannot be read from the receiver.</source>
        <translation>Receptor Shinetek 2,4 GHz 1A2C:8FFF. A marca do teclado não pode ser lida do receptor.</translation>
    </message>
    <message>
        <source>Keyboard configuration protocol not implemented. It must be captured from the vendor&apos;s software first.</source>
        <translation>O protocolo de configuração do teclado não foi implementado. Ele precisa primeiro ser capturado do software do fabricante.</translation>
    </message>
    <message>
        <source>The session is already connected.</source>
        <translation>A sessão já está conectada.</translation>
    </message>
    <message>
        <source>This device does not report its battery level.</source>
        <translation>Este dispositivo não informa o nível da bateria.</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocolo</translation>
    </message>
    <message>
        <source>Protocol info</source>
        <translation>Informações do protocolo</translation>
    </message>
    <message>
        <source>Advertised functions</source>
        <translation>Funções anunciadas</translation>
    </message>
    <message>
        <source>Battery query type</source>
        <translation>Tipo de consulta da bateria</translation>
    </message>
    <message>
        <source>Noise control type</source>
        <translation>Tipo de controle de ruído</translation>
    </message>
    <message>
        <source>Equalizer curve</source>
        <translation>Curva do equalizador</translation>
    </message>
    <message>
        <source>Not available in this build.</source>
        <translation>Não disponível nesta versão.</translation>
    </message>
    <message>
        <source>“%1” is the current output and already processes system audio. Choose your headphones or speakers as the output to use this equalizer.</source>
        <translation>“%1” é a saída atual e já processa o áudio do sistema. Escolha seus fones ou alto-falantes como saída para usar este equalizador.</translation>
    </message>
    <message>
        <source>Overall level lowered by %1 dB to make room for the highest boost.</source>
        <translation>Nível geral reduzido em %1 dB para dar espaço ao maior reforço.</translation>
    </message>
    <message>
        <source>Lowers the overall level by the highest boost so loud passages never distort.</source>
        <translation>Reduz o nível geral pelo maior reforço para que trechos altos nunca distorçam.</translation>
    </message>
    <message>
        <source>Editing the curve for %1. Switch the output and its own curve comes back.</source>
        <translation>Editando a curva de %1. Troque a saída e a curva dela volta.</translation>
    </message>
    <message>
        <source>Headphones and speakers each keep their own curve, applied when they become the output.</source>
        <translation>Fones e alto-falantes guardam cada um a sua curva, aplicada quando se tornam a saída.</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>virtual</source>
        <translation>virtual</translation>
    </message>
    <message>
        <source>headphone jack</source>
        <translation>entrada de fone</translation>
    </message>
    <message>
        <source>Third-party driver</source>
        <translation>Driver de terceiros</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>Em uso</translation>
    </message>
    <message>
        <source>Audio outputs</source>
        <translation>Saídas de áudio</translation>
    </message>
    <message>
        <source>As macOS reports them. Zorvane never changes where sound goes.</source>
        <translation>Como o macOS as informa. O Zorvane nunca muda para onde o som vai.</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Som</translation>
    </message>
    <message>
        <source>System equalizer and audio outputs</source>
        <translation>Equalizador do sistema e saídas de áudio</translation>
    </message>
    <message>
        <source>System equalizer</source>
        <translation>Equalizador do sistema</translation>
    </message>
    <message>
        <source>Shapes the sound of every app on this Mac. Separate from your headphones&apos; own equalizer.</source>
        <translation>Molda o som de todos os apps deste Mac. Separado do equalizador próprio dos seus fones.</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes do Sistema</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Tentar de novo</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Redefinir</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Graves</translation>
    </message>
    <message>
        <source>Mid</source>
        <translation>Médios</translation>
    </message>
    <message>
        <source>Treble</source>
        <translation>Agudos</translation>
    </message>
    <message>
        <source>Prevent clipping</source>
        <translation>Evitar saturação</translation>
    </message>
    <message>
        <source>Separate curve for each output</source>
        <translation>Curva separada para cada saída</translation>
    </message>
    <message>
        <source>Adds about 10 ms of latency. Presets and band layout from eqMac (Apache-2.0).</source>
        <translation>Adiciona cerca de 10 ms de latência. Presets e disposição das bandas do eqMac (Apache-2.0).</translation>
    </message>
    <message>
        <source>Back and forward</source>
        <translation>Voltar e avançar</translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation>Abas</translation>
    </message>
    <message>
        <source>Desktops and windows</source>
        <translation>Áreas de trabalho e janelas</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Capturas de tela</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Edição</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Mídia</translation>
    </message>
    <message>
        <source>Work with any device: a mouse button can switch the headphones&apos; noise control.</source>
        <translation>Funcionam com qualquer dispositivo: um botão do mouse pode alternar o controle de ruído dos fones.</translation>
    </message>
    <message>
        <source>Choose an app</source>
        <translation>Escolha um app</translation>
    </message>
    <message>
        <source>Applications (*.desktop)</source>
        <translation>Aplicativos (*.desktop)</translation>
    </message>
    <message>
        <source>Gestures</source>
        <translation>Gestos</translation>
    </message>
    <message>
        <source>Same as all apps</source>
        <translation>Igual a todos os apps</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (padrão)</translation>
    </message>
    <message>
        <source>Only in %1</source>
        <translation>Só no %1</translation>
    </message>
    <message>
        <source>As in all apps</source>
        <translation>Como em todos os apps</translation>
    </message>
    <message>
        <source>Own action in %1</source>
        <translation>Ação própria no %1</translation>
    </message>
    <message>
        <source>Handled by Zorvane</source>
        <translation>Tratado pelo Zorvane</translation>
    </message>
    <message>
        <source>Sent to another app (Logi Options+). Without it, this button does nothing.</source>
        <translation>Enviado a outro app (Logi Options+). Sem ele, este botão não faz nada.</translation>
    </message>
    <message>
        <source>Same as all apps (%1)</source>
        <translation>Igual a todos os apps (%1)</translation>
    </message>
    <message>
        <source>Inside the mouse</source>
        <translation>Dentro do mouse</translation>
    </message>
    <message>
        <source>Works without any app.</source>
        <translation>Funciona sem nenhum app.</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mais</translation>
    </message>
    <message>
        <source>Mac actions need Zorvane open and the Accessibility permission.</source>
        <translation>Ações do Mac precisam do Zorvane aberto e da permissão de Acessibilidade.</translation>
    </message>
    <message>
        <source>Gestures (hold and move)</source>
        <translation>Gestos (segurar e mover)</translation>
    </message>
    <message>
        <source>Record a keyboard shortcut…</source>
        <translation>Gravar um atalho de teclado…</translation>
    </message>
    <message>
        <source>Open an app…</source>
        <translation>Abrir um app…</translation>
    </message>
    <message>
        <source>the left button</source>
        <translation>o botão esquerdo</translation>
    </message>
    <message>
        <source>the right button</source>
        <translation>o botão direito</translation>
    </message>
    <message>
        <source>the middle button</source>
        <translation>o botão do meio</translation>
    </message>
    <message>
        <source>mouse button 4</source>
        <translation>botão 4 do mouse</translation>
    </message>
    <message>
        <source>mouse button 5</source>
        <translation>botão 5 do mouse</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source>Read buttons</source>
        <translation>Ler os botões</translation>
    </message>
    <message>
        <source>%1 is back to its own function. Confirmed by the mouse.</source>
        <translation>%1 voltou à sua própria função. Confirmado pelo mouse.</translation>
    </message>
    <message>
        <source>%1 now acts as %2. Confirmed by the mouse.</source>
        <translation>%1 agora funciona como %2. Confirmado pelo mouse.</translation>
    </message>
    <message>
        <source>%1 has its own action in %2.</source>
        <translation>%1 tem uma ação própria no %2.</translation>
    </message>
    <message>
        <source>%1 follows the choice for all apps in %2.</source>
        <translation>%1 segue a escolha de todos os apps no %2.</translation>
    </message>
    <message>
        <source>%1 is now handled by Zorvane. Confirmed by the mouse.</source>
        <translation>%1 agora é tratado pelo Zorvane. Confirmado pelo mouse.</translation>
    </message>
    <message>
        <source>%1 acts as itself in all apps, except the ones with their own action.</source>
        <translation>%1 funciona como ele mesmo em todos os apps, exceto nos que têm ação própria.</translation>
    </message>
    <message>
        <source>%1 is handled by the mouse again. Confirmed by the mouse.</source>
        <translation>%1 volta a ser tratado pelo mouse. Confirmado pelo mouse.</translation>
    </message>
    <message>
        <source>%1–%2 in steps of %3</source>
        <translation>%1–%2 em passos de %3</translation>
    </message>
    <message>
        <source>Pointer sensitivity</source>
        <translation>Sensibilidade do ponteiro</translation>
    </message>
    <message>
        <source>Written to the mouse with HID++ Adjustable DPI (0x2201). Values outside the range the mouse reports are rejected.</source>
        <translation>Gravado no mouse com HID++ Adjustable DPI (0x2201). Valores fora do intervalo que o mouse informa são recusados.</translation>
    </message>
    <message>
        <source>Logitech software (Logi Options+) is running and may overwrite this setting.</source>
        <translation>O software da Logitech (Logi Options+) está em execução e pode sobrescrever este ajuste.</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Reading sensitivity…</source>
        <translation>Lendo a sensibilidade…</translation>
    </message>
    <message>
        <source>This device does not offer sensitivity (DPI) settings.</source>
        <translation>Este dispositivo não oferece ajustes de sensibilidade (DPI).</translation>
    </message>
    <message>
        <source>Read DPI</source>
        <translation>Ler o DPI</translation>
    </message>
    <message>
        <source>Set sensitivity to %1 DPI</source>
        <translation>Definir a sensibilidade em %1 DPI</translation>
    </message>
    <message>
        <source>The mouse reports %1 DPI.</source>
        <translation>O mouse informa %1 DPI.</translation>
    </message>
    <message>
        <source>Current: %1</source>
        <translation>Atual: %1</translation>
    </message>
    <message>
        <source>Restore default (%1)</source>
        <translation>Restaurar o padrão (%1)</translation>
    </message>
    <message>
        <source>Device equalizer: processed inside the headphones, independent of macOS audio.</source>
        <translation>Equalizador do dispositivo: processado dentro dos fones, independente do áudio do macOS.</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Apply custom curve</source>
        <translation>Aplicar curva personalizada</translation>
    </message>
    <message>
        <source>Flat</source>
        <translation>Plano</translation>
    </message>
    <message>
        <source>Applying a curve switches the headphones to the Custom preset.</source>
        <translation>Aplicar uma curva muda os fones para o preset Personalizado.</translation>
    </message>
    <message>
        <source>Reading equalizer…</source>
        <translation>Lendo o equalizador…</translation>
    </message>
    <message>
        <source>Equalizer preset %1</source>
        <translation>Preset do equalizador %1</translation>
    </message>
    <message>
        <source>Custom equalizer curve</source>
        <translation>Curva personalizada do equalizador</translation>
    </message>
    <message>
        <source>Read equalizer</source>
        <translation>Ler o equalizador</translation>
    </message>
    <message>
        <source>Clear Bass</source>
        <translation>Clear Bass</translation>
    </message>
    <message>
        <source>Clicks</source>
        <translation>Cliques</translation>
    </message>
    <message>
        <source>%1 also changes scrolling. With two apps doing it the wheel behaves oddly: keep only one.</source>
        <translation>%1 também altera a rolagem. Com dois apps fazendo isso, a roda se comporta de forma estranha: mantenha só um.</translation>
    </message>
    <message>
        <source>Mouse scrolling</source>
        <translation>Rolagem do mouse</translation>
    </message>
    <message>
        <source>Applies to every mouse wheel on this Mac. Trackpads and the Magic Mouse are not changed.</source>
        <translation>Vale para todas as rodas de mouse deste Mac. Trackpads e o Magic Mouse não são alterados.</translation>
    </message>
    <message>
        <source>Changing scrolling needs the Accessibility permission. The wheel works as before until it is granted.</source>
        <translation>Alterar a rolagem requer a permissão de Acessibilidade. A roda funciona como antes até que ela seja concedida.</translation>
    </message>
    <message>
        <source>Smooth scrolling</source>
        <translation>Rolagem suave</translation>
    </message>
    <message>
        <source>Each wheel click glides instead of jumping.</source>
        <translation>Cada clique da roda desliza em vez de saltar.</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Velocidade</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Mais lenta</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Mais rápida</translation>
    </message>
    <message>
        <source>Distance of each wheel click. 1× is the usual distance.</source>
        <translation>Distância de cada clique da roda. 1× é a distância habitual.</translation>
    </message>
    <message>
        <source>Wheel direction</source>
        <translation>Direção da roda</translation>
    </message>
    <message>
        <source>If Zorvane quits or stops responding, scrolling goes back to normal at once.</source>
        <translation>Se o Zorvane fechar ou parar de responder, a rolagem volta ao normal na hora.</translation>
    </message>
    <message>
        <source>Off: the wheel works exactly as macOS sets it. Turn it on to choose smooth scrolling, speed and direction for the mouse only.</source>
        <translation>Desligado: a roda funciona exatamente como o macOS define. Ligue para escolher rolagem suave, velocidade e direção só para o mouse.</translation>
    </message>
    <message>
        <source>Noise control</source>
        <translation>Controle de ruído</translation>
    </message>
    <message>
        <source>Applied inside the headphones.</source>
        <translation>Aplicado dentro dos fones.</translation>
    </message>
    <message>
        <source>Reading noise control…</source>
        <translation>Lendo o controle de ruído…</translation>
    </message>
    <message>
        <source>Ambient level</source>
        <translation>Nível do ambiente</translation>
    </message>
    <message>
        <source>Focus on voice</source>
        <translation>Foco na voz</translation>
    </message>
    <message>
        <source>Pauses playback and lets ambient sound in when you start talking.</source>
        <translation>Pausa a reprodução e deixa o som ambiente entrar quando você começa a falar.</translation>
    </message>
    <message>
        <source>Read noise control</source>
        <translation>Ler o controle de ruído</translation>
    </message>
    <message>
        <source>Read Speak-to-Chat</source>
        <translation>Ler o Speak-to-Chat</translation>
    </message>
    <message>
        <source>Try it here</source>
        <translation>Experimente aqui</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>Linha %1</translation>
    </message>
    <message>
        <source>Battery unavailable</source>
        <translation>Bateria indisponível</translation>
    </message>
    <message>
        <source>Battery %1</source>
        <translation>Bateria %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Não conectado</translation>
    </message>
    <message>
        <source>USB receiver</source>
        <translation>Receptor USB</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation>Webcam</translation>
    </message>
    <message>
        <source>Headphones and earbuds</source>
        <translation>Fones de ouvido e earbuds</translation>
    </message>
    <message>
        <source>Mice and trackpads</source>
        <translation>Mouses e trackpads</translation>
    </message>
    <message>
        <source>Keyboards</source>
        <translation>Teclados</translation>
    </message>
    <message>
        <source>Other devices</source>
        <translation>Outros dispositivos</translation>
    </message>
    <message>
        <source>Device picture</source>
        <translation>Imagem do dispositivo</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automática</translation>
    </message>
    <message>
        <source>just now</source>
        <translation>agora mesmo</translation>
    </message>
    <message>
        <source>last year</source>
        <translation>no ano passado</translation>
    </message>
    <message>
        <source>%1 years ago</source>
        <translation>há %1 anos</translation>
    </message>
    <message>
        <source>last month</source>
        <translation>no mês passado</translation>
    </message>
    <message>
        <source>%1 months ago</source>
        <translation>há %1 meses</translation>
    </message>
    <message>
        <source>last week</source>
        <translation>na semana passada</translation>
    </message>
    <message>
        <source>%1 weeks ago</source>
        <translation>há %1 semanas</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>ontem</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>há %1 dias</translation>
    </message>
    <message>
        <source>1 hour ago</source>
        <translation>há 1 hora</translation>
    </message>
    <message>
        <source>%1 hours ago</source>
        <translation>há %1 horas</translation>
    </message>
    <message>
        <source>1 minute ago</source>
        <translation>há 1 minuto</translation>
    </message>
    <message>
        <source>%1 minutes ago</source>
        <translation>há %1 minutos</translation>
    </message>
    <message>
        <source>1 second ago</source>
        <translation>há 1 segundo</translation>
    </message>
    <message>
        <source>%1 seconds ago</source>
        <translation>há %1 segundos</translation>
    </message>
    <message>
        <source>On the headphone jack. The cable carries only sound: battery, noise control and the headphones&apos; own equalizer need Bluetooth. The system equalizer works on the cable.</source>
        <translation>Na entrada de fone. O cabo leva só o som: bateria, controle de ruído e o equalizador próprio dos fones precisam de Bluetooth. O equalizador do sistema funciona pelo cabo.</translation>
    </message>
    <message>
        <source>Open Sound</source>
        <translation>Abrir Som</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Seções</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Visão geral</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Sensibilidade</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Zorvane: low battery, %1 at %2%</source>
        <translation>Zorvane: bateria fraca, %1 com %2%</translation>
    </message>
    <message>
        <source>Zorvane: low battery</source>
        <translation>Zorvane: bateria fraca</translation>
    </message>
    <message>
        <source>Zorvane: lowest battery %1 at %2%</source>
        <translation>Zorvane: menor bateria %1 com %2%</translation>
    </message>
    <message>
        <source>Headphone jack · audio only</source>
        <translation>Entrada de fone · só áudio</translation>
    </message>
    <message>
        <source>Needs permission</source>
        <translation>Requer permissão</translation>
    </message>
    <message>
        <source>Cancelling</source>
        <translation>Cancelando</translation>
    </message>
    <message>
        <source>Ambient</source>
        <translation>Ambiente</translation>
    </message>
    <message>
        <source>Look for devices again</source>
        <translation>Procurar dispositivos de novo</translation>
    </message>
    <message>
        <source>No connected devices</source>
        <translation>Nenhum dispositivo conectado</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Welcome to</source>
        <translation>Boas-vindas ao</translation>
    </message>
    <message>
        <source>Your mouse, keyboard and headphones in one place: battery, sensitivity, buttons, noise control and an equalizer for the whole Mac. No vendor apps needed for the devices Zorvane supports.</source>
        <translation>Seu mouse, teclado e fones em um só lugar: bateria, sensibilidade, botões, controle de ruído e um equalizador para o Mac inteiro. Sem apps de fabricante para os dispositivos que o Zorvane suporta.</translation>
    </message>
    <message>
        <source>Battery of every device, read from the device itself when possible.</source>
        <translation>A bateria de cada dispositivo, lida do próprio dispositivo quando possível.</translation>
    </message>
    <message>
        <source>Mouse buttons, gestures and sensitivity. Whatever is saved in the mouse is confirmed by reading it back.</source>
        <translation>Botões, gestos e sensibilidade do mouse. Tudo o que é salvo no mouse é confirmado lendo de volta.</translation>
    </message>
    <message>
        <source>Noise control and equalizer for headphones, plus a system equalizer.</source>
        <translation>Controle de ruído e equalizador para fones, além de um equalizador do sistema.</translation>
    </message>
    <message>
        <source>Nothing is sent to a device Zorvane cannot identify. No account, no internet connection.</source>
        <translation>Nada é enviado a um dispositivo que o Zorvane não identifica. Sem conta, sem conexão com a internet.</translation>
    </message>
    <message>
        <source>The next steps take about a minute.</source>
        <translation>Os próximos passos levam cerca de um minuto.</translation>
    </message>
    <message>
        <source>Devices found</source>
        <translation>Dispositivos encontrados</translation>
    </message>
    <message>
        <source>What this Mac reports right now. Supported devices stay listed while they are off.</source>
        <translation>O que este Mac informa agora. Dispositivos suportados continuam listados enquanto estão desligados.</translation>
    </message>
    <message>
        <source>“Identified only” means Zorvane shows what macOS reports but does not know the device&apos;s own protocol yet, so it sends nothing to it.</source>
        <translation>“Somente identificado” significa que o Zorvane mostra o que o macOS informa, mas ainda não conhece o protocolo próprio do dispositivo, então não envia nada a ele.</translation>
    </message>
    <message>
        <source>Nothing yet. Connect a mouse, keyboard or headphones by cable, receiver or Bluetooth; they appear here by themselves.</source>
        <translation>Nada ainda. Conecte um mouse, teclado ou fones por cabo, receptor ou Bluetooth; eles aparecem aqui sozinhos.</translation>
    </message>
    <message>
        <source>Configurable</source>
        <translation>Configurável</translation>
    </message>
    <message>
        <source>Identified only</source>
        <translation>Somente identificado</translation>
    </message>
    <message>
        <source>All set</source>
        <translation>Tudo pronto</translation>
    </message>
    <message>
        <source>A few things that help day to day.</source>
        <translation>Algumas coisas que ajudam no dia a dia.</translation>
    </message>
    <message>
        <source>The icon in the menu bar shows battery and noise control without opening the window.</source>
        <translation>O ícone na barra de menus mostra a bateria e o controle de ruído sem abrir a janela.</translation>
    </message>
    <message>
        <source>Click a device card to change its settings. Buttons, gestures and sensitivity are under its sections.</source>
        <translation>Clique no cartão de um dispositivo para mudar os ajustes dele. Botões, gestos e sensibilidade ficam nas seções.</translation>
    </message>
    <message>
        <source>Settings (⌘,) has the language, permissions and an activity log you can copy when asking for help.</source>
        <translation>Os Ajustes (⌘,) têm o idioma, as permissões e um registro de atividade que você pode copiar ao pedir ajuda.</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Abrir ao iniciar a sessão</translation>
    </message>
    <message>
        <source>Keeps battery alerts and mouse buttons working after you restart the Mac.</source>
        <translation>Mantém os alertas de bateria e os botões do mouse funcionando depois de reiniciar o Mac.</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>When needed</source>
        <translation>Quando necessário</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Permissões</translation>
    </message>
    <message>
        <source>Quit &amp; Reopen</source>
        <translation>Sair e reabrir</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Acessibilidade</translation>
    </message>
    <message>
        <source>System Audio Recording</source>
        <translation>Gravação de Áudio do Sistema</translation>
    </message>
    <message>
        <source>To change settings of mice and keyboards (for example Logitech). Only the device&apos;s settings channel is read, never what you type.</source>
        <translation>Para mudar ajustes de mouses e teclados (por exemplo, Logitech). Só o canal de ajustes do dispositivo é lido, nunca o que você digita.</translation>
    </message>
    <message>
        <source>To talk to Bluetooth headphones (for example Sony).</source>
        <translation>Para falar com fones Bluetooth (por exemplo, Sony).</translation>
    </message>
    <message>
        <source>Only for Mac actions on mouse buttons (switching desktops, screenshots, shortcuts).</source>
        <translation>Só para ações do Mac nos botões do mouse (trocar de área de trabalho, capturas de tela, atalhos).</translation>
    </message>
    <message>
        <source>Only for the system equalizer. macOS asks the first time you turn it on; the audio is processed live and never saved.</source>
        <translation>Só para o equalizador do sistema. O macOS pergunta na primeira vez que você o liga; o áudio é processado ao vivo e nunca é salvo.</translation>
    </message>
    <message>
        <source>Things that can get in the way</source>
        <translation>Coisas que podem atrapalhar</translation>
    </message>
    <message>
        <source>Other apps and macOS settings that fight over the same buttons or audio. Zorvane never changes them for you.</source>
        <translation>Outros apps e ajustes do macOS que disputam os mesmos botões ou o áudio. O Zorvane nunca os muda por você.</translation>
    </message>
    <message>
        <source>Nothing in the way on this Mac.</source>
        <translation>Nada atrapalhando neste Mac.</translation>
    </message>
    <message>
        <source>Step %1 of %2</source>
        <translation>Passo %1 de %2</translation>
    </message>
    <message>
        <source>Needed for %1.</source>
        <translation>Necessário para %1.</translation>
    </message>
    <message>
        <source>Logi Options+ is running</source>
        <translation>O Logi Options+ está em execução</translation>
    </message>
    <message>
        <source>It takes over mouse buttons and can undo changes made here. Quit it (and remove it from the login items) if you manage the mouse with Zorvane.</source>
        <translation>Ele assume os botões do mouse e pode desfazer mudanças feitas aqui. Feche-o (e tire-o dos itens de início de sessão) se você gerencia o mouse com o Zorvane.</translation>
    </message>
    <message>
        <source>macOS uses mouse buttons for Mission Control</source>
        <translation>O macOS usa botões do mouse para o Mission Control</translation>
    </message>
    <message>
        <source>“%1” already processes the system audio</source>
        <translation>“%1” já processa o áudio do sistema</translation>
    </message>
    <message>
        <source>Another equalizer app is the current output. Choose your headphones or speakers as the output to use Zorvane&apos;s equalizer.</source>
        <translation>Outro app de equalizador é a saída atual. Escolha seus fones ou alto-falantes como saída para usar o equalizador do Zorvane.</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Pular</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Start using Zorvane</source>
        <translation>Começar a usar o Zorvane</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Em andamento</translation>
    </message>
    <message>
        <source>Headphones on the jack</source>
        <translation>Fones na entrada</translation>
    </message>
    <message>
        <source>The cable carries only sound, so the model cannot be detected. Tell Zorvane which headphones these are.</source>
        <translation>O cabo leva só o som, então o modelo não pode ser detectado. Diga ao Zorvane quais fones são estes.</translation>
    </message>
    <message>
        <source>Battery is read over Bluetooth</source>
        <translation>A bateria é lida por Bluetooth</translation>
    </message>
    <message>
        <source>No battery reading</source>
        <translation>Sem leitura de bateria</translation>
    </message>
    <message>
        <source>Could not talk to the device</source>
        <translation>Falha na comunicação</translation>
    </message>
    <message>
        <source>Controls need Bluetooth</source>
        <translation>Os controles precisam de Bluetooth</translation>
    </message>
    <message>
        <source>Connected · no controls yet</source>
        <translation>Conectado · ainda sem controles</translation>
    </message>
    <message>
        <source>%1 of %2 connected</source>
        <translation>%1 de %2 conectados</translation>
    </message>
    <message>
        <source>No devices yet</source>
        <translation>Nenhum dispositivo ainda</translation>
    </message>
    <message>
        <source>Looking for devices…</source>
        <translation>Procurando dispositivos…</translation>
    </message>
    <message>
        <source>Your devices</source>
        <translation>Seus dispositivos</translation>
    </message>
    <message>
        <source>The local database could not be opened. Known devices and battery history will not be saved this session.</source>
        <translation>Não foi possível abrir o banco de dados local. Os dispositivos conhecidos e o histórico de bateria não serão salvos nesta sessão.</translation>
    </message>
    <message>
        <source>Connect a mouse, keyboard or headphones by cable, receiver or Bluetooth. Paired Bluetooth devices appear even when they are off.</source>
        <translation>Conecte um mouse, teclado ou fones por cabo, receptor ou Bluetooth. Dispositivos Bluetooth pareados aparecem mesmo desligados.</translation>
    </message>
    <message>
        <source>Other devices macOS reports</source>
        <translation>Outros dispositivos que o macOS informa</translation>
    </message>
    <message>
        <source>Phones, receivers and devices Zorvane cannot configure. Only what macOS reports is shown.</source>
        <translation>Telefones, receptores e dispositivos que o Zorvane não configura. Só é mostrado o que o macOS informa.</translation>
    </message>
    <message>
        <source>Opens the device page</source>
        <translation>Abre a página do dispositivo</translation>
    </message>
    <message>
        <source>Change headphones</source>
        <translation>Trocar os fones</translation>
    </message>
    <message>
        <source>Which headphones?</source>
        <translation>Quais fones?</translation>
    </message>
    <message>
        <source>Not these headphones</source>
        <translation>Não são estes fones</translation>
    </message>
    <message>
        <source>Allow Input Monitoring to control %1</source>
        <translation>Permita o Monitoramento de Entrada para controlar %1</translation>
    </message>
    <message>
        <source>macOS only lets apps open the settings channel of mice and keyboards with this permission. Zorvane does not record keystrokes or pointer movement.</source>
        <translation>O macOS só deixa apps abrirem o canal de ajustes de mouses e teclados com esta permissão. O Zorvane não registra teclas nem movimentos do ponteiro.</translation>
    </message>
    <message>
        <source>Allow Bluetooth to control %1</source>
        <translation>Permita o Bluetooth para controlar %1</translation>
    </message>
    <message>
        <source>Needed to open the control channel of Bluetooth headphones and mice.</source>
        <translation>Necessário para abrir o canal de controle de fones e mouses Bluetooth.</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Conecte %1</translation>
    </message>
    <message>
        <source>Connect it to this Mac to change its settings.</source>
        <translation>Conecte-o a este Mac para mudar os ajustes dele.</translation>
    </message>
    <message>
        <source>Ask macOS again</source>
        <translation>Perguntar ao macOS de novo</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capturar</translation>
    </message>
    <message>
        <source>Applied to %1</source>
        <translation>Aplicado a %1</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Ignorado: %1</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>Apagar “%1”?</translation>
    </message>
    <message>
        <source>No profiles yet</source>
        <translation>Nenhum perfil ainda</translation>
    </message>
    <message>
        <source>A profile stores settings of several devices (sensitivity, noise control, equalizer) and applies them together, by hand or when a device connects.</source>
        <translation>Um perfil guarda ajustes de vários dispositivos (sensibilidade, controle de ruído, equalizador) e os aplica juntos, manualmente ou quando um dispositivo se conecta.</translation>
    </message>
    <message>
        <source>Property lists (*.plist)</source>
        <translation>Listas de propriedades (*.plist)</translation>
    </message>
    <message>
        <source>What happened, and what did you expect?</source>
        <translation>O que aconteceu e o que você esperava?</translation>
    </message>
    <message>
        <source>What would you like Zorvane to do?</source>
        <translation>O que você gostaria que o Zorvane fizesse?</translation>
    </message>
    <message>
        <source>What do you think of Zorvane?</source>
        <translation>O que você acha do Zorvane?</translation>
    </message>
    <message>
        <source>Your message</source>
        <translation>Sua mensagem</translation>
    </message>
    <message>
        <source>%1 of 5</source>
        <translation>%1 de 5</translation>
    </message>
    <message>
        <source>System equalizer not available</source>
        <translation>Equalizador do sistema indisponível</translation>
    </message>
    <message>
        <source>Equalizer off</source>
        <translation>Equalizador desligado</translation>
    </message>
    <message>
        <source>Equalizer preset</source>
        <translation>Preset do equalizador</translation>
    </message>
    <message>
        <source>The equalizer is off</source>
        <translation>O equalizador está desligado</translation>
    </message>
    <message>
        <source>Equalizer on</source>
        <translation>Equalizador ligado</translation>
    </message>
    <message>
        <source>No headphones with noise control</source>
        <translation>Nenhum fone com controle de ruído</translation>
    </message>
    <message>
        <source>Connect them and try again.</source>
        <translation>Conecte-os e tente de novo.</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Perfis</translation>
    </message>
    <message>
        <source>Device not available</source>
        <translation>Dispositivo indisponível</translation>
    </message>
    <message>
        <source>It was forgotten or is no longer reported by macOS.</source>
        <translation>Ele foi esquecido ou não é mais informado pelo macOS.</translation>
    </message>
    <message>
        <source>Zorvane</source>
        <translation>Zorvane</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Send Feedback…</source>
        <translation>Enviar comentários…</translation>
    </message>
    <message>
        <source>Support Zorvane on Ko-fi</source>
        <translation>Apoie o Zorvane no Ko-fi</translation>
    </message>
    <message>
        <source>The application&apos;s location cannot be started at login: %1</source>
        <translation>O local do aplicativo não pode ser iniciado no login: %1</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>Não foi possível criar a pasta %1.</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Não foi possível gravar %1: %2</translation>
    </message>
    <message>
        <source>Could not remove %1: %2</source>
        <translation>Não foi possível remover %1: %2</translation>
    </message>
    <message>
        <source>No notification server is running.</source>
        <translation>Nenhum servidor de notificações está em execução.</translation>
    </message>
    <message>
        <source>%1: low battery</source>
        <translation>%1: bateria fraca</translation>
    </message>
    <message>
        <source>Battery at %1. %2.</source>
        <translation>Bateria em %1. %2.</translation>
    </message>
    <message>
        <source>Microphone muted</source>
        <translation>Microfone silenciado</translation>
    </message>
    <message>
        <source>Microphone on</source>
        <translation>Microfone ligado</translation>
    </message>
    <message>
        <source>This microphone has no mute control</source>
        <translation>Este microfone não tem controle de silenciar</translation>
    </message>
    <message>
        <source>No microphone connected</source>
        <translation>Nenhum microfone conectado</translation>
    </message>
    <message>
        <source>Available when running the bundled app.</source>
        <translation>Disponível ao executar o app instalado.</translation>
    </message>
    <message>
        <source>Not registered as a login item.</source>
        <translation>Não registrado como item de início de sessão.</translation>
    </message>
    <message>
        <source>Zorvane opens when you log in.</source>
        <translation>O Zorvane abre quando você inicia a sessão.</translation>
    </message>
    <message>
        <source>Unknown login item state.</source>
        <translation>Estado do item de início de sessão desconhecido.</translation>
    </message>
    <message>
        <source>On %1 · waiting for audio. If the desktop is asking to allow audio capture, allow it; nothing changes until then.</source>
        <translation>Ligado em %1 · aguardando áudio. Se o ambiente de trabalho pedir para permitir a captura de áudio, permita; nada muda até lá.</translation>
    </message>
    <message>
        <source>The sound server is not letting Zorvane capture system audio. Allow it in the desktop&apos;s privacy settings or the sound server&apos;s access rules (audio capture only). Your audio plays normally meanwhile.</source>
        <translation>O servidor de som não está deixando o Zorvane capturar o áudio do sistema. Permita nos ajustes de privacidade do ambiente de trabalho ou nas regras de acesso do servidor de som (só captura de áudio). Enquanto isso, seu áudio toca normalmente.</translation>
    </message>
    <message>
        <source>This backup turns off both the menu-bar item and the taskbar entry, which would leave no way to open Zorvane. Nothing was changed.</source>
        <translation>Este backup desliga o item da barra de menus e a entrada na barra de tarefas, o que não deixaria como abrir o Zorvane. Nada foi alterado.</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar no gerenciador de arquivos</translation>
    </message>
    <message numerus="yes">
        <source>%Ln supported values</source>
        <translation>
            <numerusform>%Ln valor suportado</numerusform>
            <numerusform>%Ln valores suportados</numerusform>
        </translation>
    </message>
    <message>
        <source>Only the mouse wheel changes. The trackpad keeps the direction set in the desktop&apos;s settings.</source>
        <translation>Só a roda do mouse muda. O trackpad mantém a direção definida nos ajustes do ambiente de trabalho.</translation>
    </message>
    <message>
        <source>After installing the udev rule, it takes effect when the app reopens.</source>
        <translation>Depois de instalar a regra do udev, ela vale quando o app reabrir.</translation>
    </message>
    <message>
        <source>These buttons trigger Mission Control shortcuts before any app sees them: %1. Take them off the shortcuts in the desktop&apos;s keyboard settings if you want them back.</source>
        <translation>Estes botões acionam atalhos do Mission Control antes que qualquer app os veja: %1. Tire-os dos atalhos nos ajustes de teclado do ambiente de trabalho se quiser usá-los de novo.</translation>
    </message>
    <message>
        <source>Open Keyboard Settings</source>
        <translation>Abrir ajustes de teclado</translation>
    </message>
    <message>
        <source>Install Zorvane&apos;s udev rule for device access (70-zorvane.rules).</source>
        <translation>Instale a regra do udev do Zorvane para acesso aos dispositivos (70-zorvane.rules).</translation>
    </message>
    <message>
        <source>If an older 70-zorvane.rules is in /etc/udev/rules.d, it belongs to an earlier version: remove it.</source>
        <translation>Se houver um 70-zorvane.rules antigo em /etc/udev/rules.d, ele é de uma versão anterior: remova-o.</translation>
    </message>
    <message>
        <source>Install this copy&apos;s rule (Show in File Manager points to it), reconnect, then use Quit &amp; Reopen.</source>
        <translation>Instale a regra desta cópia (Mostrar no gerenciador de arquivos aponta para ela), reconecte e use Sair e reabrir.</translation>
    </message>
    <message>
        <source>Reconnect the device, then use Quit &amp; Reopen.</source>
        <translation>Reconecte o dispositivo e use Sair e reabrir.</translation>
    </message>
    <message>
        <source>Linux does not ask for this. The Bluetooth settings are open: switch it on.</source>
        <translation>O Linux não pede isso. Os ajustes de Bluetooth estão abertos: ligue-o.</translation>
    </message>
    <message>
        <source>Login item not found. Install the app with make install and try again.</source>
        <translation>Item de início de sessão não encontrado. Instale o app com make install e tente de novo.</translation>
    </message>
    <message>
        <source>macOS uses %1 for a Mission Control shortcut, so it opens Mission Control instead. In the desktop&apos;s keyboard settings, take the mouse button off it.</source>
        <translation>O macOS usa %1 para um atalho do Mission Control, então ele abre o Mission Control. Nos ajustes de teclado do ambiente de trabalho, tire o botão do mouse desse atalho.</translation>
    </message>
    <message>
        <source>macOS asks for each one separately. Allow only what you will use; you can change it any time in the desktop&apos;s settings and the udev rule.</source>
        <translation>O macOS pergunta cada uma separadamente. Permita só o que você vai usar; você pode mudar isso quando quiser nos ajustes do ambiente de trabalho e na regra do udev.</translation>
    </message>
    <message>
        <source>Battery history for the last 7 days</source>
        <translation>Histórico de bateria dos últimos 7 dias</translation>
    </message>
    <message>
        <source>The large number is the lowest earbud. The case does not count for the low-battery notice.</source>
        <translation>O número grande é o do fone com menos bateria. O estojo não conta para o aviso de bateria fraca.</translation>
    </message>
    <message>
        <source>No battery reading yet.</source>
        <translation>Ainda sem leitura de bateria.</translation>
    </message>
    <message>
        <source>Updated %1</source>
        <translation>Atualizado %1</translation>
    </message>
    <message>
        <source>Share it to request support for this device. Serial number and Bluetooth address are not included.</source>
        <translation>Compartilhe-o para pedir suporte a este dispositivo. O número de série e o endereço Bluetooth não são incluídos.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Copy device report</source>
        <translation>Copiar relatório do dispositivo</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Leave empty to use the name macOS reports.</source>
        <translation>Deixe vazio para usar o nome que o macOS informa.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Change picture</source>
        <translation>Trocar imagem</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renomear</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Connect automatically when available</source>
        <translation>Conectar automaticamente quando disponível</translation>
    </message>
    <message>
        <source>Support report</source>
        <translation>Relatório de suporte</translation>
    </message>
    <message>
        <source>Forget device</source>
        <translation>Esquecer dispositivo</translation>
    </message>
    <message>
        <source>Removes the device and its battery history from Zorvane. It does not unpair it from macOS.</source>
        <translation>Remove o dispositivo e o histórico de bateria dele do Zorvane. Não desfaz o pareamento com o macOS.</translation>
    </message>
    <message>
        <source>Forget…</source>
        <translation>Esquecer…</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Identificador</translation>
    </message>
    <message>
        <source>Maturity</source>
        <translation>Maturidade</translation>
    </message>
    <message>
        <source>Matched because</source>
        <translation>Escolhido porque</translation>
    </message>
    <message>
        <source>Requires</source>
        <translation>Requer</translation>
    </message>
    <message>
        <source>Tested firmware</source>
        <translation>Firmware testado</translation>
    </message>
    <message>
        <source>Not validated on hardware yet</source>
        <translation>Ainda não validado em hardware</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Fontes</translation>
    </message>
    <message>
        <source>Last error</source>
        <translation>Último erro</translation>
    </message>
    <message>
        <source>Forget %1?</source>
        <translation>Esquecer %1?</translation>
    </message>
    <message>
        <source>Battery history for this device will be deleted. This cannot be undone.</source>
        <translation>O histórico de bateria deste dispositivo será apagado. Isso não pode ser desfeito.</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Esquecer</translation>
    </message>
    <message>
        <source>Generic driver</source>
        <translation>Driver genérico</translation>
    </message>
    <message>
        <source>A family driver: features come from what this device reports, not from a model table.</source>
        <translation>Um driver de família: os recursos vêm do que este dispositivo informa, não de uma tabela de modelos.</translation>
    </message>
    <message>
        <source>This driver has not been validated on real hardware for every feature.</source>
        <translation>Este driver não foi validado em hardware real para todos os recursos.</translation>
    </message>
    <message>
        <source>Technical details</source>
        <translation>Detalhes técnicos</translation>
    </message>
    <message>
        <source>Vendor</source>
        <translation>Fabricante</translation>
    </message>
    <message>
        <source>%1 · exact percentage</source>
        <translation>%1 · porcentagem exata</translation>
    </message>
    <message>
        <source>%1 · the device reports battery in steps, so this is approximate</source>
        <translation>%1 · o dispositivo informa a bateria em níveis, então o valor é aproximado</translation>
    </message>
    <message>
        <source>macOS reports %1% for this device. The value above comes from the device itself.</source>
        <translation>O macOS informa %1% para este dispositivo. O valor acima vem do próprio dispositivo.</translation>
    </message>
    <message>
        <source>Not reported while disconnected</source>
        <translation>Não informado enquanto desconectado</translation>
    </message>
    <message>
        <source>Known device (offline)</source>
        <translation>Dispositivo conhecido (offline)</translation>
    </message>
    <message>
        <source>Reported by the device</source>
        <translation>Informado pelo dispositivo</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>Identificação</translation>
    </message>
    <message>
        <source>Nothing is sent to this device</source>
        <translation>Nada é enviado a este dispositivo</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Firmware · %1</source>
        <translation>Firmware · %1</translation>
    </message>
    <message>
        <source>HID interfaces and report sizes (IOKit)</source>
        <translation>Interfaces HID e tamanhos de relatório (IOKit)</translation>
    </message>
    <message>
        <source>the receiver&apos;s pairing list (name, model ID and slot)</source>
        <translation>a lista de pareamento do receptor (nome, ID do modelo e posição)</translation>
    </message>
    <message>
        <source>pairing state, Bluetooth address, firmware string and, for some devices, the battery level that macOS tracks</source>
        <translation>estado de pareamento, endereço Bluetooth, texto do firmware e, para alguns dispositivos, o nível de bateria que o macOS acompanha</translation>
    </message>
    <message>
        <source>USB/Bluetooth vendor and product IDs</source>
        <translation>IDs de fabricante e produto USB/Bluetooth</translation>
    </message>
    <message>
        <source>macOS reports no further data for this device.</source>
        <translation>O macOS não informa mais dados para este dispositivo.</translation>
    </message>
    <message>
        <source>Available without a driver: %1.</source>
        <translation>Disponível sem driver: %1.</translation>
    </message>
    <message>
        <source>Identified, not configurable yet</source>
        <translation>Identificado, ainda não configurável</translation>
    </message>
    <message>
        <source>Zorvane recognizes this device but does not know its protocol yet, so it sends nothing to it. The report below helps when asking for support.</source>
        <translation>O Zorvane reconhece este dispositivo, mas ainda não conhece o protocolo dele, então não envia nada a ele. O relatório abaixo ajuda ao pedir suporte.</translation>
    </message>
    <message>
        <source>No driver for this device</source>
        <translation>Nenhum driver para este dispositivo</translation>
    </message>
    <message>
        <source>Zorvane only shows what macOS reports. It does not send commands to devices it cannot identify.</source>
        <translation>O Zorvane só mostra o que o macOS informa. Ele não envia comandos a dispositivos que não consegue identificar.</translation>
    </message>
    <message>
        <source>Capabilities</source>
        <translation>Recursos</translation>
    </message>
    <message>
        <source>Verified on this device by %1</source>
        <translation>Verificado neste dispositivo por %1</translation>
    </message>
    <message>
        <source>Declared by %1. Verified when the driver connects.</source>
        <translation>Declarado por %1. Verificado quando o driver se conecta.</translation>
    </message>
    <message>
        <source>HID interfaces (%1)</source>
        <translation>Interfaces HID (%1)</translation>
    </message>
    <message>
        <source>in %1 · out %2 · feat %3</source>
        <translation>entrada %1 · saída %2 · feat %3</translation>
    </message>
</context>
<context>
    <name>zor::AppPicker</name>
    <message>
        <source>Open apps</source>
        <translation>Apps abertos</translation>
    </message>
    <message>
        <source>Choose another app…</source>
        <translation>Escolher outro app…</translation>
    </message>
</context>
<context>
    <name>zor::AppScopeBar</name>
    <message>
        <source>Add app</source>
        <translation>Adicionar app</translation>
    </message>
    <message>
        <source>All apps</source>
        <translation>Todos os apps</translation>
    </message>
</context>
<context>
    <name>zor::BackupSection</name>
    <message>
        <source>Zorvane settings</source>
        <translation>Ajustes do Zorvane</translation>
    </message>
    <message>
        <source>Button choices, shortcuts and equalizer settings on this Mac are overwritten by the ones in the file.</source>
        <translation>As escolhas de botões, atalhos e ajustes do equalizador deste Mac são substituídos pelos do arquivo.</translation>
    </message>
    <message>
        <source>Button choices, shortcuts and equalizer settings on this Mac are overwritten by the ones in the file. Profiles in the file (%1) are added: a profile that is already here is replaced by the file&apos;s copy, and the others stay.</source>
        <translation>As escolhas de botões, atalhos e ajustes do equalizador deste Mac são substituídos pelos do arquivo. Os perfis do arquivo (%1) são adicionados: um perfil que já existe aqui é substituído pela cópia do arquivo, e os outros ficam.</translation>
    </message>
    <message>
        <source>Applying one of them changes a device&apos;s settings and button assignments.</source>
        <translation>Aplicar um deles muda os ajustes e as atribuições de botões de um dispositivo.</translation>
    </message>
    <message>
        <source>Profiles added: %1. Replaced: %2. They are ready now.</source>
        <translation>Perfis adicionados: %1. Substituídos: %2. Já estão prontos.</translation>
    </message>
    <message>
        <source>Settings restored and in use now. A new language, and button changes on devices connected now, take effect when Zorvane reopens.</source>
        <translation>Ajustes restaurados e já em uso. Um novo idioma e mudanças de botões em dispositivos conectados agora valem quando o Zorvane reabrir.</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportar…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Settings backup</source>
        <translation>Backup dos ajustes</translation>
    </message>
    <message>
        <source>Buttons, per-app actions, shortcuts, equalizer, appearance and profiles, in one file. Battery history stays on this Mac.</source>
        <translation>Botões, ações por app, atalhos, equalizador, aparência e perfis em um só arquivo. O histórico de bateria fica neste Mac.</translation>
    </message>
    <message>
        <source>Reopen now</source>
        <translation>Reabrir agora</translation>
    </message>
    <message>
        <source>Saved to %1. Profiles included: %2.</source>
        <translation>Salvo em %1. Perfis incluídos: %2.</translation>
    </message>
    <message>
        <source>Replace the current settings?</source>
        <translation>Substituir os ajustes atuais?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Substituir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message numerus="yes">
        <source>%n of them apply on connect: they change a device&apos;s settings and button assignments as soon as it connects.</source>
        <translation>
            <numerusform>%n deles se aplica ao conectar: muda os ajustes e as atribuições de botões de um dispositivo assim que ele se conecta.</numerusform>
            <numerusform>%n deles se aplicam ao conectar: mudam os ajustes e as atribuições de botões de um dispositivo assim que ele se conecta.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zor::ButtonRow</name>
    <message>
        <source>Give back to the mouse</source>
        <translation>Devolver ao mouse</translation>
    </message>
    <message>
        <source>Use ⌘[ and ⌘] instead</source>
        <translation>Usar ⌘[ e ⌘] no lugar</translation>
    </message>
    <message>
        <source>Open Keyboard Settings</source>
        <translation>Abrir ajustes de teclado</translation>
    </message>
</context>
<context>
    <name>zor::ButtonsPanel</name>
    <message>
        <source>Buttons</source>
        <translation>Botões</translation>
    </message>
    <message>
        <source>Pick another mouse button&apos;s function (done inside the mouse, works without any app) or a Mac action such as switching desktops, a screenshot or a shortcut (needs Zorvane open). Choices are applied again whenever the mouse reconnects.</source>
        <translation>Escolha a função de outro botão do mouse (feita dentro do mouse, funciona sem nenhum app) ou uma ação do Mac, como trocar de área de trabalho, uma captura de tela ou um atalho (precisa do Zorvane aberto). As escolhas são aplicadas de novo sempre que o mouse se reconecta.</translation>
    </message>
    <message>
        <source>Logi Options+ is open and may change these buttons back. Quit it (and remove it from the login items) to manage the buttons here.</source>
        <translation>O Logi Options+ está aberto e pode desfazer estes botões. Feche-o (e tire-o dos itens de início de sessão) para gerenciar os botões aqui.</translation>
    </message>
    <message>
        <source>To perform Mac actions, macOS requires the Accessibility permission for Zorvane. Until then those buttons do nothing.</source>
        <translation>Para executar ações do Mac, o macOS exige a permissão de Acessibilidade para o Zorvane. Até lá, esses botões não fazem nada.</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Remove app</source>
        <translation>Remover app</translation>
    </message>
    <message>
        <source>Reading buttons…</source>
        <translation>Lendo os botões…</translation>
    </message>
    <message>
        <source>Technical details</source>
        <translation>Detalhes técnicos</translation>
    </message>
    <message>
        <source>Choices here apply only while %1 is in front. Buttons left on “Same as all apps” keep the choice for all apps.</source>
        <translation>As escolhas aqui valem só enquanto %1 está em primeiro plano. Botões deixados em “Igual a todos os apps” mantêm a escolha de todos os apps.</translation>
    </message>
    <message>
        <source>HID++ 2.0 feature 0x1B04 (reprogrammable controls). A button can only take the function of buttons in the groups its mask allows.</source>
        <translation>Recurso HID++ 2.0 0x1B04 (controles reprogramáveis). Um botão só pode assumir a função de botões dos grupos que sua máscara permite.</translation>
    </message>
</context>
<context>
    <name>zor::ButtonsPerAppSample</name>
    <message>
        <source>Choices here apply only while %1 is in front. Buttons left on “Same as all apps” keep the choice for all apps.</source>
        <translation>As escolhas aqui valem só enquanto %1 está em primeiro plano. Botões deixados em “Igual a todos os apps” mantêm a escolha de todos os apps.</translation>
    </message>
</context>
<context>
    <name>zor::DeviceManager</name>
    <message>
        <source>%1 handled by Zorvane</source>
        <translation>%1 tratado pelo Zorvane</translation>
    </message>
    <message>
        <source>%1 handed back to the mouse</source>
        <translation>%1 devolvido ao mouse</translation>
    </message>
    <message>
        <source>This button does another button&apos;s function inside the mouse. Set it back to its own function before giving it per-app actions.</source>
        <translation>Este botão faz a função de outro botão dentro do mouse. Volte-o à sua própria função antes de dar a ele ações por app.</translation>
    </message>
    <message>
        <source>%1: default function</source>
        <translation>%1: função padrão</translation>
    </message>
    <message>
        <source>Read buttons</source>
        <translation>Ler os botões</translation>
    </message>
</context>
<context>
    <name>zor::DeviceSettings</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Connect to devices automatically</source>
        <translation>Conectar-se aos dispositivos automaticamente</translation>
    </message>
    <message>
        <source>Zorvane opens a session as soon as a supported device appears. It never asks for permissions on its own.</source>
        <translation>O Zorvane abre uma sessão assim que um dispositivo suportado aparece. Ele nunca pede permissões por conta própria.</translation>
    </message>
    <message>
        <source>Check battery every</source>
        <translation>Verificar a bateria a cada</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notificações</translation>
    </message>
    <message>
        <source>Low battery alerts</source>
        <translation>Alertas de bateria fraca</translation>
    </message>
    <message>
        <source>Alert at or below</source>
        <translation>Alertar em ou abaixo de</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Dados</translation>
    </message>
    <message>
        <source>Keep battery history for</source>
        <translation>Manter o histórico de bateria por</translation>
    </message>
    <message>
        <source>Database unavailable: data is kept in memory only.</source>
        <translation>Banco de dados indisponível: os dados ficam só na memória.</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n dia</numerusform>
            <numerusform>%n dias</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zor::DiagnosticsSettings</name>
    <message>
        <source>Activity in this session</source>
        <translation>Atividade nesta sessão</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Nothing yet</source>
        <translation>Nada ainda</translation>
    </message>
    <message>
        <source>Connections, settings changes and errors appear here.</source>
        <translation>Conexões, mudanças de ajustes e erros aparecem aqui.</translation>
    </message>
</context>
<context>
    <name>zor::DriverSettings</name>
    <message>
        <source>%1 · any compatible %2 device</source>
        <translation>%1 · qualquer dispositivo %2 compatível</translation>
    </message>
    <message>
        <source>Validated: tested on real hardware. Experimental: built from documentation, not yet tested on this model. Identification only: recognised, nothing is sent to the device.</source>
        <translation>Validado: testado em hardware real. Experimental: feito a partir da documentação, ainda não testado neste modelo. Somente identificação: reconhecido, nada é enviado ao dispositivo.</translation>
    </message>
</context>
<context>
    <name>zor::FeedbackFormSection</name>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Opcional</translation>
    </message>
    <message>
        <source>Email for a reply</source>
        <translation>E-mail para resposta</translation>
    </message>
    <message>
        <source>Include technical details</source>
        <translation>Incluir detalhes técnicos</translation>
    </message>
    <message>
        <source>What goes with it</source>
        <translation>O que vai junto</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Sent. Thank you!</source>
        <translation>Enviado. Obrigado!</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copiar texto</translation>
    </message>
    <message>
        <source>Open form in browser</source>
        <translation>Abrir o formulário no navegador</translation>
    </message>
    <message>
        <source>Send feedback</source>
        <translation>Enviar comentários</translation>
    </message>
    <message>
        <source>Goes to the developer&apos;s Google form, only when you press Send. Only what is on this screen is sent.</source>
        <translation>Vai para o formulário Google do desenvolvedor, só quando você aperta Enviar. Só o que está nesta tela é enviado.</translation>
    </message>
    <message>
        <source>Too long: %1 of %2 characters.</source>
        <translation>Longo demais: %1 de %2 caracteres.</translation>
    </message>
    <message>
        <source>App and kernel versions, language and the kind of each device. No names, serial numbers or addresses.</source>
        <translation>Versões do app e do kernel, idioma e o tipo de cada dispositivo. Sem nomes, números de série ou endereços.</translation>
    </message>
</context>
<context>
    <name>zor::FeedbackTab</name>
    <message>
        <source>Support Zorvane</source>
        <translation>Apoie o Zorvane</translation>
    </message>
    <message>
        <source>If Zorvane helps you, you can support its development with the amount you choose.</source>
        <translation>Se o Zorvane ajuda você, você pode apoiar o desenvolvimento dele com o valor que escolher.</translation>
    </message>
    <message>
        <source>Donate on Ko-fi</source>
        <translation>Doar no Ko-fi</translation>
    </message>
    <message>
        <source>Opens in your browser.</source>
        <translation>Abre no seu navegador.</translation>
    </message>
</context>
<context>
    <name>zor::GeneralSettings</name>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Zorvane changes language when it reopens.</source>
        <translation>O Zorvane muda de idioma quando reabrir.</translation>
    </message>
    <message>
        <source>Reopen now</source>
        <translation>Reabrir agora</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Aparência</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Abrir ao iniciar a sessão</translation>
    </message>
    <message>
        <source>Show in menu bar</source>
        <translation>Mostrar na barra de menus</translation>
    </message>
    <message>
        <source>Notice when a device connects</source>
        <translation>Aviso quando um dispositivo se conecta</translation>
    </message>
    <message>
        <source>Shows its name and battery on screen for a moment.</source>
        <translation>Mostra o nome e a bateria dele na tela por um instante.</translation>
    </message>
    <message>
        <source>Battery next to the icon</source>
        <translation>Bateria ao lado do ícone</translation>
    </message>
    <message>
        <source>The lowest battery among connected devices. “≈” marks devices that only report steps.</source>
        <translation>A menor bateria entre os dispositivos conectados. “≈” marca dispositivos que só informam níveis.</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Welcome guide</source>
        <translation>Guia de boas-vindas</translation>
    </message>
    <message>
        <source>Devices, permissions and conflicts, step by step.</source>
        <translation>Dispositivos, permissões e conflitos, passo a passo.</translation>
    </message>
    <message>
        <source>Show in taskbar</source>
        <translation>Mostrar na barra de tarefas</translation>
    </message>
    <message>
        <source>Off: Zorvane stays in the menu bar only and leaves the taskbar and Alt+Tab.</source>
        <translation>Desligado: o Zorvane fica só na barra de menus e sai da barra de tarefas e do Alt+Tab.</translation>
    </message>
</context>
<context>
    <name>zor::LiveTestStrip</name>
    <message>
        <source>Test: press a button handled by Zorvane. What arrives from the mouse shows here.</source>
        <translation>Teste: aperte um botão tratado pelo Zorvane. O que chega do mouse aparece aqui.</translation>
    </message>
    <message>
        <source>Button held: move the mouse for a gesture or release for a click</source>
        <translation>Botão pressionado: mova o mouse para um gesto ou solte para um clique</translation>
    </message>
    <message>
        <source>%1: sent to macOS</source>
        <translation>%1: enviado ao macOS</translation>
    </message>
    <message>
        <source>%1: blocked, Accessibility permission missing</source>
        <translation>%1: bloqueado, falta a permissão de Acessibilidade</translation>
    </message>
</context>
<context>
    <name>zor::NewProfileSheet</name>
    <message>
        <source>New profile</source>
        <translation>Novo perfil</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Trabalho</translation>
    </message>
    <message>
        <source>Gaming</source>
        <translation>Jogos</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Foco</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Stores the settings you capture from your devices.</source>
        <translation>Guarda os ajustes que você captura dos seus dispositivos.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Ícone</translation>
    </message>
    <message>
        <source>Suggestions</source>
        <translation>Sugestões</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
</context>
<context>
    <name>zor::PermissionRow</name>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Request</source>
        <translation>Pedir</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes do Sistema</translation>
    </message>
</context>
<context>
    <name>zor::PermissionSettings</name>
    <message>
        <source>System audio recording is asked for only when you turn on the system equalizer.</source>
        <translation>A gravação do áudio do sistema só é pedida quando você liga o equalizador do sistema.</translation>
    </message>
    <message>
        <source>Needed to change settings of mice and keyboards (for example Logitech).</source>
        <translation>Necessário para mudar ajustes de mouses e teclados (por exemplo, Logitech).</translation>
    </message>
    <message>
        <source>Needed for the control channel of Bluetooth headphones (for example Sony).</source>
        <translation>Necessário para o canal de controle de fones Bluetooth (por exemplo, Sony).</translation>
    </message>
</context>
<context>
    <name>zor::ProfileDetail</name>
    <message>
        <source>Apply now</source>
        <translation>Aplicar agora</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mais</translation>
    </message>
    <message>
        <source>Delete profile…</source>
        <translation>Apagar perfil…</translation>
    </message>
    <message>
        <source>Stored settings</source>
        <translation>Ajustes guardados</translation>
    </message>
    <message>
        <source>Capture current settings</source>
        <translation>Capturar os ajustes atuais</translation>
    </message>
    <message>
        <source>Reads the settings from the device now and stores them in this profile.</source>
        <translation>Lê agora os ajustes do dispositivo e os guarda neste perfil.</translation>
    </message>
    <message>
        <source>Apply automatically when one of these devices connects</source>
        <translation>Aplicar automaticamente quando um destes dispositivos se conectar</translation>
    </message>
    <message>
        <source>Off by default. When several profiles target the same device, the most recently edited one wins.</source>
        <translation>Desligado por padrão. Quando vários perfis visam o mesmo dispositivo, vale o editado mais recentemente.</translation>
    </message>
    <message>
        <source>Could not capture the settings of %1: %2 The stored settings are kept.</source>
        <translation>Não foi possível capturar os ajustes de %1: %2 Os ajustes guardados são mantidos.</translation>
    </message>
    <message>
        <source>Could not save the profile: %1</source>
        <translation>Não foi possível salvar o perfil: %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Empty. Capture the current settings of a connected device below.</source>
        <translation>Vazio. Capture abaixo os ajustes atuais de um dispositivo conectado.</translation>
    </message>
    <message>
        <source>Not found on this Mac yet: connect it here to apply these settings.</source>
        <translation>Ainda não encontrado neste Mac: conecte-o aqui para aplicar estes ajustes.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>No connected device with configurable settings.</source>
        <translation>Nenhum dispositivo conectado com ajustes configuráveis.</translation>
    </message>
</context>
<context>
    <name>zor::ProfilesView</name>
    <message>
        <source>New profile</source>
        <translation>Novo perfil</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Perfis</translation>
    </message>
    <message>
        <source>Save the settings of several devices and apply them together.</source>
        <translation>Salve os ajustes de vários dispositivos e aplique-os juntos.</translation>
    </message>
    <message>
        <source>Could not store the new profile: %1 It stays here until Zorvane quits.</source>
        <translation>Não foi possível guardar o novo perfil: %1 Ele fica aqui até o Zorvane fechar.</translation>
    </message>
    <message>
        <source>Could not delete “%1” from the stored profiles: %2 It comes back when Zorvane starts again.</source>
        <translation>Não foi possível apagar “%1” dos perfis guardados: %2 Ele volta quando o Zorvane iniciar de novo.</translation>
    </message>
</context>
<context>
    <name>zor::RootView</name>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Donate on Ko-fi</source>
        <translation>Doar no Ko-fi</translation>
    </message>
    <message>
        <source>Support Zorvane on Ko-fi</source>
        <translation>Apoie o Zorvane no Ko-fi</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Procurar de novo</translation>
    </message>
    <message>
        <source>Look for devices again</source>
        <translation>Procurar dispositivos de novo</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
</context>
<context>
    <name>zor::SettingsWindow</name>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Atalhos</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Permissões</translation>
    </message>
    <message>
        <source>Drivers</source>
        <translation>Drivers</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnóstico</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Comentários</translation>
    </message>
    <message>
        <source>Zorvane Settings</source>
        <translation>Ajustes do Zorvane</translation>
    </message>
</context>
<context>
    <name>zor::ShortcutRecorder</name>
    <message>
        <source>Press the shortcut now (Esc cancels)</source>
        <translation>Pressione o atalho agora (Esc cancela)</translation>
    </message>
</context>
<context>
    <name>zor::ShortcutSettings</name>
    <message>
        <source>Another app already uses this shortcut. Choose another one.</source>
        <translation>Outro app já usa este atalho. Escolha outro.</translation>
    </message>
    <message>
        <source>Use ⌘, ⌃ or ⌥ (or a function key), so typing is never taken over.</source>
        <translation>Use ⌘, ⌃ ou ⌥ (ou uma tecla de função), para que a digitação nunca seja tomada.</translation>
    </message>
    <message>
        <source>These shortcuts work in any app while Zorvane is open, and also as mouse button actions (Buttons › Zorvane). A notice on screen confirms what happened.</source>
        <translation>Estes atalhos funcionam em qualquer app enquanto o Zorvane está aberto, e também como ações de botões do mouse (Botões › Zorvane). Um aviso na tela confirma o que aconteceu.</translation>
    </message>
    <message>
        <source>Record shortcut</source>
        <translation>Gravar atalho</translation>
    </message>
    <message>
        <source>Remove shortcut</source>
        <translation>Remover atalho</translation>
    </message>
</context>
<context>
    <name>zor::StarRating</name>
    <message>
        <source>Rating</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhum</translation>
    </message>
    <message>
        <source>%1 of 5</source>
        <translation>%1 de 5</translation>
    </message>
</context>
<context>
    <name>zor::Stepper</name>
    <message>
        <source>Decrease</source>
        <translation>Diminuir</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>Aumentar</translation>
    </message>
</context>
</TS>
