<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Zorvane</name>
    <message>
        <source>%1 failed (OSStatus %2 / %3)</source>
        <translation>%1 falló (OSStatus %2 / %3)</translation>
    </message>
    <message>
        <source>No audio output device.</source>
        <translation>No hay salida de audio.</translation>
    </message>
    <message>
        <source>Could not identify this app&apos;s audio process; not starting, to avoid an audio feedback loop.</source>
        <translation>No se pudo identificar el proceso de audio de esta app; no se inicia, para evitar un bucle de realimentación de audio.</translation>
    </message>
    <message>
        <source>“%1” belongs to another audio app (%2) that already processes system audio. Choose your headphones or speakers as the output to use this equalizer.</source>
        <translation>“%1” pertenece a otra app de audio (%2) que ya procesa el audio del sistema. Elige tus auriculares o altavoces como salida para usar este ecualizador.</translation>
    </message>
    <message>
        <source>“%1” is an aggregate or multi-output device, which cannot be combined with the equalizer yet.</source>
        <translation>“%1” es un dispositivo agregado o de salida múltiple, que aún no se puede combinar con el ecualizador.</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micrófono</translation>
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
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Iniciando…</translation>
    </message>
    <message>
        <source>Processing audio on %1 · %2 kHz</source>
        <translation>Procesando audio en %1 · %2 kHz</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Batería</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>Estado de la conexión</translation>
    </message>
    <message>
        <source>Device information</source>
        <translation>Información del dispositivo</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Equalizer</source>
        <translation>Ecualizador</translation>
    </message>
    <message>
        <source>Noise cancelling</source>
        <translation>Cancelación de ruido</translation>
    </message>
    <message>
        <source>Ambient sound</source>
        <translation>Sonido ambiente</translation>
    </message>
    <message>
        <source>Speak-to-Chat</source>
        <translation>Speak-to-Chat</translation>
    </message>
    <message>
        <source>Spatial audio</source>
        <translation>Audio espacial</translation>
    </message>
    <message>
        <source>Pointer sensitivity (DPI)</source>
        <translation>Sensibilidad del puntero (DPI)</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Botones</translation>
    </message>
    <message>
        <source>Scrolling</source>
        <translation>Desplazamiento</translation>
    </message>
    <message>
        <source>Lighting</source>
        <translation>Iluminación</translation>
    </message>
    <message>
        <source>RGB profiles</source>
        <translation>Perfiles RGB</translation>
    </message>
    <message>
        <source>Key mapping</source>
        <translation>Mapa de teclas</translation>
    </message>
    <message>
        <source>Macros</source>
        <translation>Macros</translation>
    </message>
    <message>
        <source>Device identification failed: %1</source>
        <translation>Falló la identificación del dispositivo: %1</translation>
    </message>
    <message>
        <source>The device did not answer in time (%1).</source>
        <translation>El dispositivo no respondió a tiempo (%1).</translation>
    </message>
    <message>
        <source>The device rejected %1 (error %2).</source>
        <translation>El dispositivo rechazó %1 (error %2).</translation>
    </message>
    <message>
        <source>Unexpected response from device: %1</source>
        <translation>Respuesta inesperada del dispositivo: %1</translation>
    </message>
    <message>
        <source>Value not supported by the device: %1</source>
        <translation>Valor no admitido por el dispositivo: %1</translation>
    </message>
    <message>
        <source>%1 is not available on this device.</source>
        <translation>%1 no está disponible en este dispositivo.</translation>
    </message>
    <message>
        <source>The driver is not connected to the device.</source>
        <translation>El controlador no está conectado al dispositivo.</translation>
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
        <translation>Solo identificación</translation>
    </message>
    <message>
        <source>Discovered</source>
        <translation>Detectado</translation>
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
        <translation>Controlador: %1</translation>
    </message>
    <message>
        <source>Low battery (%1)</source>
        <translation>Batería baja (%1)</translation>
    </message>
    <message>
        <source>battery reading</source>
        <translation>lectura de la batería</translation>
    </message>
    <message>
        <source>%1 now acts as %2</source>
        <translation>%1 ahora funciona como %2</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Error desconocido</translation>
    </message>
    <message>
        <source>connection</source>
        <translation>conexión</translation>
    </message>
    <message>
        <source>device information</source>
        <translation>información del dispositivo</translation>
    </message>
    <message>
        <source>firmware reading</source>
        <translation>lectura del firmware</translation>
    </message>
    <message>
        <source>Identified</source>
        <translation>Identificado</translation>
    </message>
    <message>
        <source>Read settings for profile</source>
        <translation>Leer ajustes para el perfil</translation>
    </message>
    <message>
        <source>Apply profile “%1”</source>
        <translation>Aplicar el perfil “%1”</translation>
    </message>
    <message>
        <source>%1: unknown device</source>
        <translation>%1: dispositivo desconocido</translation>
    </message>
    <message>
        <source>%1: not connected</source>
        <translation>%1: no conectado</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>This backup comes from a newer Zorvane (format %1). Update the app first.</source>
        <translation>Esta copia de seguridad viene de un Zorvane más reciente (formato %1). Actualiza primero la app.</translation>
    </message>
    <message>
        <source>This file is not a Zorvane settings backup.</source>
        <translation>Este archivo no es una copia de seguridad de los ajustes de Zorvane.</translation>
    </message>
    <message>
        <source>The profiles in this file could not be read. Nothing was changed.</source>
        <translation>No se pudieron leer los perfiles de este archivo. No se cambió nada.</translation>
    </message>
    <message>
        <source>Match system</source>
        <translation>Como el sistema</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Graphite</source>
        <translation>Grafito</translation>
    </message>
    <message>
        <source>Ocean</source>
        <translation>Océano</translation>
    </message>
    <message>
        <source>Plum</source>
        <translation>Ciruela</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>Arena</translation>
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
        <translation>Otro</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierdo</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecho</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Estuche</translation>
    </message>
    <message>
        <source>Left earbud</source>
        <translation>Auricular izquierdo</translation>
    </message>
    <message>
        <source>Right earbud</source>
        <translation>Auricular derecho</translation>
    </message>
    <message>
        <source>Vendor protocol</source>
        <translation>Protocolo propio</translation>
    </message>
    <message>
        <source>macOS</source>
        <translation>macOS</translation>
    </message>
    <message>
        <source>Read from the device by Zorvane</source>
        <translation>Leído del dispositivo por Zorvane</translation>
    </message>
    <message>
        <source>Reported by macOS</source>
        <translation>Informado por macOS</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Crítica</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Buena</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Llena</translation>
    </message>
    <message>
        <source>On battery</source>
        <translation>Con batería</translation>
    </message>
    <message>
        <source>Charging</source>
        <translation>Cargando</translation>
    </message>
    <message>
        <source>Fully charged</source>
        <translation>Carga completa</translation>
    </message>
    <message>
        <source>Charging error</source>
        <translation>Error de carga</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Shortcut %1</source>
        <translation>Atajo %1</translation>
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
        <translation>Clic izquierdo</translation>
    </message>
    <message>
        <source>Right click</source>
        <translation>Clic derecho</translation>
    </message>
    <message>
        <source>Middle click</source>
        <translation>Clic central</translation>
    </message>
    <message>
        <source>Back (mouse button 4)</source>
        <translation>Atrás (botón 4 del ratón)</translation>
    </message>
    <message>
        <source>Forward (mouse button 5)</source>
        <translation>Adelante (botón 5 del ratón)</translation>
    </message>
    <message>
        <source>Desktop to the left</source>
        <translation>Escritorio a la izquierda</translation>
    </message>
    <message>
        <source>Desktop to the right</source>
        <translation>Escritorio a la derecha</translation>
    </message>
    <message>
        <source>Mission Control</source>
        <translation>Mission Control</translation>
    </message>
    <message>
        <source>Application windows</source>
        <translation>Ventanas de la aplicación</translation>
    </message>
    <message>
        <source>Copy part of the screen</source>
        <translation>Copiar parte de la pantalla</translation>
    </message>
    <message>
        <source>Copy the whole screen</source>
        <translation>Copiar toda la pantalla</translation>
    </message>
    <message>
        <source>Save part of the screen as a file</source>
        <translation>Guardar parte de la pantalla como archivo</translation>
    </message>
    <message>
        <source>Save the whole screen as a file</source>
        <translation>Guardar toda la pantalla como archivo</translation>
    </message>
    <message>
        <source>Back (⌘[)</source>
        <translation>Atrás (⌘[)</translation>
    </message>
    <message>
        <source>Forward (⌘])</source>
        <translation>Adelante (⌘])</translation>
    </message>
    <message>
        <source>Screenshot tools</source>
        <translation>Herramientas de captura</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Reproducir/Pausa</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Pista siguiente</translation>
    </message>
    <message>
        <source>Previous track</source>
        <translation>Pista anterior</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Subir volumen</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Bajar volumen</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Next tab</source>
        <translation>Pestaña siguiente</translation>
    </message>
    <message>
        <source>Previous tab</source>
        <translation>Pestaña anterior</translation>
    </message>
    <message>
        <source>New tab</source>
        <translation>Nueva pestaña</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>Cerrar pestaña</translation>
    </message>
    <message>
        <source>Reopen closed tab</source>
        <translation>Reabrir pestaña cerrada</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Tamaño real</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>Spotlight</translation>
    </message>
    <message>
        <source>Show desktop</source>
        <translation>Mostrar escritorio</translation>
    </message>
    <message>
        <source>Lock screen</source>
        <translation>Bloquear pantalla</translation>
    </message>
    <message>
        <source>Turn the system equalizer on or off</source>
        <translation>Activar o desactivar el ecualizador del sistema</translation>
    </message>
    <message>
        <source>Next equalizer preset</source>
        <translation>Siguiente preajuste del ecualizador</translation>
    </message>
    <message>
        <source>Switch headphones noise control</source>
        <translation>Cambiar el control de ruido de los auriculares</translation>
    </message>
    <message>
        <source>Mute or unmute the microphone</source>
        <translation>Silenciar o activar el micrófono</translation>
    </message>
    <message>
        <source>Open Zorvane</source>
        <translation>Abrir Zorvane</translation>
    </message>
    <message>
        <source>Click</source>
        <translation>Clic</translation>
    </message>
    <message>
        <source>Hold and move up</source>
        <translation>Mantener y mover arriba</translation>
    </message>
    <message>
        <source>Hold and move down</source>
        <translation>Mantener y mover abajo</translation>
    </message>
    <message>
        <source>Hold and move left</source>
        <translation>Mantener y mover a la izquierda</translation>
    </message>
    <message>
        <source>Hold and move right</source>
        <translation>Mantener y mover a la derecha</translation>
    </message>
    <message>
        <source>Mouse</source>
        <translation>Ratón</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Teclado</translation>
    </message>
    <message>
        <source>Headphones</source>
        <translation>Auriculares</translation>
    </message>
    <message>
        <source>Headset</source>
        <translation>Auriculares con micrófono</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Altavoz</translation>
    </message>
    <message>
        <source>Receiver</source>
        <translation>Receptor</translation>
    </message>
    <message>
        <source>Game controller</source>
        <translation>Mando de juego</translation>
    </message>
    <message>
        <source>Tablet</source>
        <translation>Tableta</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Teléfono</translation>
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
        <translation>Inventario Bluetooth de macOS</translation>
    </message>
    <message>
        <source>Logitech receiver pairing list</source>
        <translation>Lista de emparejamiento del receptor Logitech</translation>
    </message>
    <message>
        <source>No driver</source>
        <translation>Sin controlador</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inactivo</translation>
    </message>
    <message>
        <source>Needs %1</source>
        <translation>Necesita %1</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Same as macOS</source>
        <translation>Igual que macOS</translation>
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
        <translation>Receptor de 2,4 GHz</translation>
    </message>
    <message>
        <source>Attempted to decode UUID from invalid UUID string.</source>
        <translation>Se intentó decodificar un UUID a partir de una cadena UUID no válida.</translation>
    </message>
    <message>
        <source>Speak-to-Chat on</source>
        <translation>Speak-to-Chat activado</translation>
    </message>
    <message>
        <source>Speak-to-Chat off</source>
        <translation>Speak-to-Chat desactivado</translation>
    </message>
    <message>
        <source>Buttons: %1 changed</source>
        <translation>Botones: %1 con cambios</translation>
    </message>
    <message>
        <source>Buttons: mouse defaults</source>
        <translation>Botones: predeterminados del ratón</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>un objeto</translation>
    </message>
    <message>
        <source>The number %1 does not fit in %2.</source>
        <translation>El número %1 no cabe en %2.</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>una lista</translation>
    </message>
    <message>
        <source>The key/value array has an odd number of elements: the last key has no value.</source>
        <translation>La lista de claves y valores tiene un número impar de elementos: la última clave no tiene valor.</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un número</translation>
    </message>
    <message>
        <source>The date %1 is out of range.</source>
        <translation>La fecha %1 está fuera de rango.</translation>
    </message>
    <message>
        <source>a value</source>
        <translation>un valor</translation>
    </message>
    <message>
        <source>a signed 8-bit integer</source>
        <translation>un entero de 8 bits con signo</translation>
    </message>
    <message>
        <source>a signed 16-bit integer</source>
        <translation>un entero de 16 bits con signo</translation>
    </message>
    <message>
        <source>a signed 32-bit integer</source>
        <translation>un entero de 32 bits con signo</translation>
    </message>
    <message>
        <source>a signed 64-bit integer</source>
        <translation>un entero de 64 bits con signo</translation>
    </message>
    <message>
        <source>an unsigned 8-bit integer</source>
        <translation>un entero de 8 bits sin signo</translation>
    </message>
    <message>
        <source>an unsigned 16-bit integer</source>
        <translation>un entero de 16 bits sin signo</translation>
    </message>
    <message>
        <source>an unsigned 32-bit integer</source>
        <translation>un entero de 32 bits sin signo</translation>
    </message>
    <message>
        <source>an unsigned 64-bit integer</source>
        <translation>un entero de 64 bits sin signo</translation>
    </message>
    <message>
        <source>a Boolean</source>
        <translation>un booleano</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>una cadena</translation>
    </message>
    <message>
        <source>Cannot initialize %1 from invalid value &quot;%2&quot;.</source>
        <translation>No se puede inicializar %1 con el valor no válido &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>A range needs exactly two elements, found %1.</source>
        <translation>Un intervalo necesita exactamente dos elementos; se encontraron %1.</translation>
    </message>
    <message>
        <source>The range&apos;s lower bound %1 is greater than its upper bound %2.</source>
        <translation>El límite inferior %1 del intervalo es mayor que su límite superior %2.</translation>
    </message>
    <message>
        <source>null</source>
        <translation>null</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>nada</translation>
    </message>
    <message>
        <source>Expected to decode %1 but found %2 instead.</source>
        <translation>Se esperaba decodificar %1, pero se encontró %2.</translation>
    </message>
    <message>
        <source>No value associated with key &quot;%1&quot;.</source>
        <translation>No hay ningún valor asociado a la clave &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Expected %1 but found null instead.</source>
        <translation>Se esperaba %1, pero se encontró null.</translation>
    </message>
    <message>
        <source>Invalid number of keys found, expected one.</source>
        <translation>Número de claves no válido; se esperaba una.</translation>
    </message>
    <message>
        <source>The given data was not valid JSON.</source>
        <translation>Los datos proporcionados no eran JSON válido.</translation>
    </message>
    <message>
        <source>Unable to encode %1 directly in JSON.</source>
        <translation>No se puede codificar %1 directamente en JSON.</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>Idea</source>
        <translation>Idea</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Valoración</translation>
    </message>
    <message>
        <source>No connection to the internet.</source>
        <translation>Sin conexión a internet.</translation>
    </message>
    <message>
        <source>The form did not accept it (error %1).</source>
        <translation>El formulario no lo aceptó (error %1).</translation>
    </message>
    <message>
        <source>The operation was cancelled.</source>
        <translation>Se canceló la operación.</translation>
    </message>
    <message>
        <source>The thread that was to run the operation has ended.</source>
        <translation>El hilo que debía ejecutar la operación ha terminado.</translation>
    </message>
    <message>
        <source>Input Monitoring</source>
        <translation>Monitorización de entrada</translation>
    </message>
    <message>
        <source>Device connected to this Mac</source>
        <translation>Dispositivo conectado a este Mac</translation>
    </message>
    <message>
        <source> is required.</source>
        <translation> es imprescindible.</translation>
    </message>
    <message>
        <source>HID interface 0x%04X not found on this device.</source>
        <translation>No se encontró la interfaz HID 0x%04X en este dispositivo.</translation>
    </message>
    <message>
        <source>Could not open the device (IOReturn 0x%08X).</source>
        <translation>No se pudo abrir el dispositivo (IOReturn 0x%08X).</translation>
    </message>
    <message>
        <source>Write to device failed (IOReturn 0x%08X).</source>
        <translation>Falló la escritura en el dispositivo (IOReturn 0x%08X).</translation>
    </message>
    <message>
        <source>Bluetooth service </source>
        <translation>Servicio Bluetooth </translation>
    </message>
    <message>
        <source> not found on this device.</source>
        <translation> no encontrado en este dispositivo.</translation>
    </message>
    <message>
        <source>The device is no longer available.</source>
        <translation>El dispositivo ya no está disponible.</translation>
    </message>
    <message>
        <source>The connection to the device was closed.</source>
        <translation>Se cerró la conexión con el dispositivo.</translation>
    </message>
    <message>
        <source>The device&apos;s control channel did not open. Another app on this Mac (another Zorvane window, the zrvn tool or a vendor app) is probably using it.</source>
        <translation>No se abrió el canal de control del dispositivo. Probablemente otra app de este Mac (otra ventana de Zorvane, la herramienta zrvn o una app del fabricante) lo está usando.</translation>
    </message>
    <message>
        <source>Hardware revision (bcdDevice)</source>
        <translation>Revisión de hardware (bcdDevice)</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Conexión</translation>
    </message>
    <message>
        <source>Vendor HID interface</source>
        <translation>Interfaz HID del fabricante</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Left button</source>
        <translation>Botón izquierdo</translation>
    </message>
    <message>
        <source>Right button</source>
        <translation>Botón derecho</translation>
    </message>
    <message>
        <source>Middle button</source>
        <translation>Botón central</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Adelante</translation>
    </message>
    <message>
        <source>Gesture button</source>
        <translation>Botón de gestos</translation>
    </message>
    <message>
        <source>Smart shift</source>
        <translation>Smart shift</translation>
    </message>
    <message>
        <source>Virtual gesture button</source>
        <translation>Botón de gestos virtual</translation>
    </message>
    <message>
        <source>DPI switch</source>
        <translation>Cambio de DPI</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>Raíz</translation>
    </message>
    <message>
        <source>Feature set</source>
        <translation>Conjunto de funciones</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Versión del firmware</translation>
    </message>
    <message>
        <source>Device name &amp; type</source>
        <translation>Nombre y tipo del dispositivo</translation>
    </message>
    <message>
        <source>Battery status</source>
        <translation>Estado de la batería</translation>
    </message>
    <message>
        <source>Battery voltage</source>
        <translation>Voltaje de la batería</translation>
    </message>
    <message>
        <source>Unified battery</source>
        <translation>Batería unificada</translation>
    </message>
    <message>
        <source>Change host</source>
        <translation>Cambio de host</translation>
    </message>
    <message>
        <source>Reprogrammable controls v4</source>
        <translation>Controles reprogramables v4</translation>
    </message>
    <message>
        <source>Wireless device status</source>
        <translation>Estado del dispositivo inalámbrico</translation>
    </message>
    <message>
        <source>Vertical scrolling</source>
        <translation>Desplazamiento vertical</translation>
    </message>
    <message>
        <source>Hi-res wheel</source>
        <translation>Rueda de alta resolución</translation>
    </message>
    <message>
        <source>Adjustable DPI</source>
        <translation>DPI ajustable</translation>
    </message>
    <message>
        <source>the HID++ request (%1)</source>
        <translation>la solicitud HID++ (%1)</translation>
    </message>
    <message>
        <source>the HID++ 1.0 request</source>
        <translation>la solicitud HID++ 1.0</translation>
    </message>
    <message>
        <source>HID++ version</source>
        <translation>Versión de HID++</translation>
    </message>
    <message>
        <source>Device index</source>
        <translation>Índice del dispositivo</translation>
    </message>
    <message>
        <source>%1 (direct)</source>
        <translation>%1 (directo)</translation>
    </message>
    <message>
        <source>Software ID</source>
        <translation>ID de software</translation>
    </message>
    <message>
        <source>Features</source>
        <translation>Funciones</translation>
    </message>
    <message>
        <source>%1 (%2 public)</source>
        <translation>%1 (%2 públicas)</translation>
    </message>
    <message>
        <source>Devices paired to this receiver are not listed yet. Connect them over Bluetooth or cable to configure them.</source>
        <translation>Los dispositivos emparejados con este receptor aún no se muestran. Conéctalos por Bluetooth o cable para configurarlos.</translation>
    </message>
    <message>
        <source>Logitech device (slot %1)</source>
        <translation>Dispositivo Logitech (ranura %1)</translation>
    </message>
    <message>
        <source>unnamed</source>
        <translation>sin nombre</translation>
    </message>
    <message>
        <source>off</source>
        <translation>apagado</translation>
    </message>
    <message>
        <source>Paired devices</source>
        <translation>Dispositivos emparejados</translation>
    </message>
    <message>
        <source>None found</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Wireless keyboard (2.4 GHz receiver)</source>
        <translation>Teclado inalámbrico (receptor de 2,4 GHz)</translation>
    </message>
    <message>
        <source>Shinetek 2.4 GHz receiver 1A2C:8FFF. The keyboard brand cannot be read from the receiver.</source>
        <translation>Receptor Shinetek de 2,4 GHz 1A2C:8FFF. La marca del teclado no se puede leer desde el receptor.</translation>
    </message>
    <message>
        <source>Keyboard configuration protocol not implemented. It must be captured from the vendor&apos;s software first.</source>
        <translation>Protocolo de configuración del teclado no implementado. Primero hay que capturarlo del software del fabricante.</translation>
    </message>
    <message>
        <source>The session is already connected.</source>
        <translation>La sesión ya está conectada.</translation>
    </message>
    <message>
        <source>This device does not report its battery level.</source>
        <translation>Este dispositivo no informa de su nivel de batería.</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocolo</translation>
    </message>
    <message>
        <source>Protocol info</source>
        <translation>Información del protocolo</translation>
    </message>
    <message>
        <source>Advertised functions</source>
        <translation>Funciones anunciadas</translation>
    </message>
    <message>
        <source>Battery query type</source>
        <translation>Tipo de consulta de batería</translation>
    </message>
    <message>
        <source>Noise control type</source>
        <translation>Tipo de control de ruido</translation>
    </message>
    <message>
        <source>Equalizer curve</source>
        <translation>Curva del ecualizador</translation>
    </message>
    <message>
        <source>Not available in this build.</source>
        <translation>No disponible en esta compilación.</translation>
    </message>
    <message>
        <source>“%1” is the current output and already processes system audio. Choose your headphones or speakers as the output to use this equalizer.</source>
        <translation>“%1” es la salida actual y ya procesa el audio del sistema. Elige tus auriculares o altavoces como salida para usar este ecualizador.</translation>
    </message>
    <message>
        <source>Overall level lowered by %1 dB to make room for the highest boost.</source>
        <translation>Nivel general reducido en %1 dB para dejar margen al mayor realce.</translation>
    </message>
    <message>
        <source>Lowers the overall level by the highest boost so loud passages never distort.</source>
        <translation>Reduce el nivel general según el mayor realce para que los pasajes fuertes nunca distorsionen.</translation>
    </message>
    <message>
        <source>Editing the curve for %1. Switch the output and its own curve comes back.</source>
        <translation>Editando la curva de %1. Al cambiar de salida, vuelve su propia curva.</translation>
    </message>
    <message>
        <source>Headphones and speakers each keep their own curve, applied when they become the output.</source>
        <translation>Auriculares y altavoces guardan cada uno su curva, que se aplica cuando pasan a ser la salida.</translation>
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
        <translation>toma de auriculares</translation>
    </message>
    <message>
        <source>Third-party driver</source>
        <translation>Controlador de terceros</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>En uso</translation>
    </message>
    <message>
        <source>Audio outputs</source>
        <translation>Salidas de audio</translation>
    </message>
    <message>
        <source>As macOS reports them. Zorvane never changes where sound goes.</source>
        <translation>Tal como las informa macOS. Zorvane nunca cambia adónde va el sonido.</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sonido</translation>
    </message>
    <message>
        <source>System equalizer and audio outputs</source>
        <translation>Ecualizador del sistema y salidas de audio</translation>
    </message>
    <message>
        <source>System equalizer</source>
        <translation>Ecualizador del sistema</translation>
    </message>
    <message>
        <source>Shapes the sound of every app on this Mac. Separate from your headphones&apos; own equalizer.</source>
        <translation>Ajusta el sonido de todas las apps de este Mac. Independiente del ecualizador de tus auriculares.</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes del Sistema</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Graves</translation>
    </message>
    <message>
        <source>Mid</source>
        <translation>Medios</translation>
    </message>
    <message>
        <source>Treble</source>
        <translation>Agudos</translation>
    </message>
    <message>
        <source>Prevent clipping</source>
        <translation>Evitar la saturación</translation>
    </message>
    <message>
        <source>Separate curve for each output</source>
        <translation>Curva propia para cada salida</translation>
    </message>
    <message>
        <source>Adds about 10 ms of latency. Presets and band layout from eqMac (Apache-2.0).</source>
        <translation>Añade unos 10 ms de latencia. Preajustes y bandas de eqMac (Apache-2.0).</translation>
    </message>
    <message>
        <source>Back and forward</source>
        <translation>Atrás y adelante</translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation>Pestañas</translation>
    </message>
    <message>
        <source>Desktops and windows</source>
        <translation>Escritorios y ventanas</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Capturas de pantalla</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Edición</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Multimedia</translation>
    </message>
    <message>
        <source>Work with any device: a mouse button can switch the headphones&apos; noise control.</source>
        <translation>Funcionan con cualquier dispositivo: un botón del ratón puede cambiar el control de ruido de los auriculares.</translation>
    </message>
    <message>
        <source>Choose an app</source>
        <translation>Elegir una app</translation>
    </message>
    <message>
        <source>Applications (*.desktop)</source>
        <translation>Aplicaciones (*.desktop)</translation>
    </message>
    <message>
        <source>Gestures</source>
        <translation>Gestos</translation>
    </message>
    <message>
        <source>Same as all apps</source>
        <translation>Igual en todas las apps</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (predeterminado)</translation>
    </message>
    <message>
        <source>Only in %1</source>
        <translation>Solo en %1</translation>
    </message>
    <message>
        <source>As in all apps</source>
        <translation>Como en todas las apps</translation>
    </message>
    <message>
        <source>Own action in %1</source>
        <translation>Acción propia en %1</translation>
    </message>
    <message>
        <source>Handled by Zorvane</source>
        <translation>Gestionado por Zorvane</translation>
    </message>
    <message>
        <source>Sent to another app (Logi Options+). Without it, this button does nothing.</source>
        <translation>Enviado a otra app (Logi Options+). Sin ella, este botón no hace nada.</translation>
    </message>
    <message>
        <source>Same as all apps (%1)</source>
        <translation>Igual en todas las apps (%1)</translation>
    </message>
    <message>
        <source>Inside the mouse</source>
        <translation>Dentro del ratón</translation>
    </message>
    <message>
        <source>Works without any app.</source>
        <translation>Funciona sin ninguna app.</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>Mac actions need Zorvane open and the Accessibility permission.</source>
        <translation>Las acciones del Mac necesitan Zorvane abierto y el permiso de Accesibilidad.</translation>
    </message>
    <message>
        <source>Gestures (hold and move)</source>
        <translation>Gestos (mantener y mover)</translation>
    </message>
    <message>
        <source>Record a keyboard shortcut…</source>
        <translation>Grabar un atajo de teclado…</translation>
    </message>
    <message>
        <source>Open an app…</source>
        <translation>Abrir una app…</translation>
    </message>
    <message>
        <source>the left button</source>
        <translation>el botón izquierdo</translation>
    </message>
    <message>
        <source>the right button</source>
        <translation>el botón derecho</translation>
    </message>
    <message>
        <source>the middle button</source>
        <translation>el botón central</translation>
    </message>
    <message>
        <source>mouse button 4</source>
        <translation>el botón 4 del ratón</translation>
    </message>
    <message>
        <source>mouse button 5</source>
        <translation>el botón 5 del ratón</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, and %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source>Read buttons</source>
        <translation>Leer botones</translation>
    </message>
    <message>
        <source>%1 is back to its own function. Confirmed by the mouse.</source>
        <translation>%1 vuelve a su propia función. Confirmado por el ratón.</translation>
    </message>
    <message>
        <source>%1 now acts as %2. Confirmed by the mouse.</source>
        <translation>%1 ahora funciona como %2. Confirmado por el ratón.</translation>
    </message>
    <message>
        <source>%1 has its own action in %2.</source>
        <translation>%1 tiene su propia acción en %2.</translation>
    </message>
    <message>
        <source>%1 follows the choice for all apps in %2.</source>
        <translation>%1 sigue la elección de todas las apps en %2.</translation>
    </message>
    <message>
        <source>%1 is now handled by Zorvane. Confirmed by the mouse.</source>
        <translation>%1 ahora lo gestiona Zorvane. Confirmado por el ratón.</translation>
    </message>
    <message>
        <source>%1 acts as itself in all apps, except the ones with their own action.</source>
        <translation>%1 funciona como sí mismo en todas las apps, salvo en las que tienen acción propia.</translation>
    </message>
    <message>
        <source>%1 is handled by the mouse again. Confirmed by the mouse.</source>
        <translation>%1 vuelve a gestionarlo el ratón. Confirmado por el ratón.</translation>
    </message>
    <message>
        <source>%1–%2 in steps of %3</source>
        <translation>%1–%2 en pasos de %3</translation>
    </message>
    <message>
        <source>Pointer sensitivity</source>
        <translation>Sensibilidad del puntero</translation>
    </message>
    <message>
        <source>Written to the mouse with HID++ Adjustable DPI (0x2201). Values outside the range the mouse reports are rejected.</source>
        <translation>Se escribe en el ratón con HID++ Adjustable DPI (0x2201). Se rechazan los valores fuera del rango que informa el ratón.</translation>
    </message>
    <message>
        <source>Logitech software (Logi Options+) is running and may overwrite this setting.</source>
        <translation>El software de Logitech (Logi Options+) está en ejecución y puede sobrescribir este ajuste.</translation>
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
        <translation>Leyendo la sensibilidad…</translation>
    </message>
    <message>
        <source>This device does not offer sensitivity (DPI) settings.</source>
        <translation>Este dispositivo no ofrece ajustes de sensibilidad (DPI).</translation>
    </message>
    <message>
        <source>Read DPI</source>
        <translation>Leer DPI</translation>
    </message>
    <message>
        <source>Set sensitivity to %1 DPI</source>
        <translation>Ajustar la sensibilidad a %1 DPI</translation>
    </message>
    <message>
        <source>The mouse reports %1 DPI.</source>
        <translation>El ratón informa %1 DPI.</translation>
    </message>
    <message>
        <source>Current: %1</source>
        <translation>Actual: %1</translation>
    </message>
    <message>
        <source>Restore default (%1)</source>
        <translation>Predeterminado (%1)</translation>
    </message>
    <message>
        <source>Device equalizer: processed inside the headphones, independent of macOS audio.</source>
        <translation>Ecualizador del dispositivo: se procesa dentro de los auriculares, independiente del audio de macOS.</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preajuste</translation>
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
        <translation>Al aplicar una curva, los auriculares pasan al preajuste Personalizado.</translation>
    </message>
    <message>
        <source>Reading equalizer…</source>
        <translation>Leyendo el ecualizador…</translation>
    </message>
    <message>
        <source>Equalizer preset %1</source>
        <translation>Preajuste del ecualizador %1</translation>
    </message>
    <message>
        <source>Custom equalizer curve</source>
        <translation>Curva del ecualizador personalizada</translation>
    </message>
    <message>
        <source>Read equalizer</source>
        <translation>Leer ecualizador</translation>
    </message>
    <message>
        <source>Clear Bass</source>
        <translation>Clear Bass</translation>
    </message>
    <message>
        <source>Clicks</source>
        <translation>Clics</translation>
    </message>
    <message>
        <source>%1 also changes scrolling. With two apps doing it the wheel behaves oddly: keep only one.</source>
        <translation>%1 también cambia el desplazamiento. Con dos apps haciéndolo, la rueda se comporta de forma extraña: deja solo una.</translation>
    </message>
    <message>
        <source>Mouse scrolling</source>
        <translation>Desplazamiento del ratón</translation>
    </message>
    <message>
        <source>Applies to every mouse wheel on this Mac. Trackpads and the Magic Mouse are not changed.</source>
        <translation>Se aplica a todas las ruedas de ratón de este Mac. Los trackpads y el Magic Mouse no cambian.</translation>
    </message>
    <message>
        <source>Changing scrolling needs the Accessibility permission. The wheel works as before until it is granted.</source>
        <translation>Cambiar el desplazamiento requiere el permiso de Accesibilidad. La rueda funciona como antes hasta que se conceda.</translation>
    </message>
    <message>
        <source>Smooth scrolling</source>
        <translation>Desplazamiento suave</translation>
    </message>
    <message>
        <source>Each wheel click glides instead of jumping.</source>
        <translation>Cada paso de la rueda se desliza en vez de saltar.</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Más lento</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Más rápido</translation>
    </message>
    <message>
        <source>Distance of each wheel click. 1× is the usual distance.</source>
        <translation>Distancia de cada paso de la rueda. 1× es la distancia habitual.</translation>
    </message>
    <message>
        <source>Wheel direction</source>
        <translation>Dirección de la rueda</translation>
    </message>
    <message>
        <source>If Zorvane quits or stops responding, scrolling goes back to normal at once.</source>
        <translation>Si Zorvane se cierra o deja de responder, el desplazamiento vuelve a la normalidad al instante.</translation>
    </message>
    <message>
        <source>Off: the wheel works exactly as macOS sets it. Turn it on to choose smooth scrolling, speed and direction for the mouse only.</source>
        <translation>Desactivado: la rueda funciona tal como la configura macOS. Actívalo para elegir desplazamiento suave, velocidad y dirección solo para el ratón.</translation>
    </message>
    <message>
        <source>Noise control</source>
        <translation>Control de ruido</translation>
    </message>
    <message>
        <source>Applied inside the headphones.</source>
        <translation>Se aplica dentro de los auriculares.</translation>
    </message>
    <message>
        <source>Reading noise control…</source>
        <translation>Leyendo el control de ruido…</translation>
    </message>
    <message>
        <source>Ambient level</source>
        <translation>Nivel de ambiente</translation>
    </message>
    <message>
        <source>Focus on voice</source>
        <translation>Centrarse en la voz</translation>
    </message>
    <message>
        <source>Pauses playback and lets ambient sound in when you start talking.</source>
        <translation>Pausa la reproducción y deja pasar el sonido ambiente cuando empiezas a hablar.</translation>
    </message>
    <message>
        <source>Read noise control</source>
        <translation>Leer control de ruido</translation>
    </message>
    <message>
        <source>Read Speak-to-Chat</source>
        <translation>Leer Speak-to-Chat</translation>
    </message>
    <message>
        <source>Try it here</source>
        <translation>Probar aquí</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>Línea %1</translation>
    </message>
    <message>
        <source>Battery unavailable</source>
        <translation>Batería no disponible</translation>
    </message>
    <message>
        <source>Battery %1</source>
        <translation>Batería %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>No conectado</translation>
    </message>
    <message>
        <source>USB receiver</source>
        <translation>Receptor USB</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation>Cámara web</translation>
    </message>
    <message>
        <source>Headphones and earbuds</source>
        <translation>Auriculares de todo tipo</translation>
    </message>
    <message>
        <source>Mice and trackpads</source>
        <translation>Ratones y trackpads</translation>
    </message>
    <message>
        <source>Keyboards</source>
        <translation>Teclados</translation>
    </message>
    <message>
        <source>Other devices</source>
        <translation>Otros dispositivos</translation>
    </message>
    <message>
        <source>Device picture</source>
        <translation>Imagen del dispositivo</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>just now</source>
        <translation>ahora mismo</translation>
    </message>
    <message>
        <source>last year</source>
        <translation>el año pasado</translation>
    </message>
    <message>
        <source>%1 years ago</source>
        <translation>hace %1 años</translation>
    </message>
    <message>
        <source>last month</source>
        <translation>el mes pasado</translation>
    </message>
    <message>
        <source>%1 months ago</source>
        <translation>hace %1 meses</translation>
    </message>
    <message>
        <source>last week</source>
        <translation>la semana pasada</translation>
    </message>
    <message>
        <source>%1 weeks ago</source>
        <translation>hace %1 semanas</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>ayer</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>hace %1 días</translation>
    </message>
    <message>
        <source>1 hour ago</source>
        <translation>hace 1 hora</translation>
    </message>
    <message>
        <source>%1 hours ago</source>
        <translation>hace %1 horas</translation>
    </message>
    <message>
        <source>1 minute ago</source>
        <translation>hace 1 minuto</translation>
    </message>
    <message>
        <source>%1 minutes ago</source>
        <translation>hace %1 minutos</translation>
    </message>
    <message>
        <source>1 second ago</source>
        <translation>hace 1 segundo</translation>
    </message>
    <message>
        <source>%1 seconds ago</source>
        <translation>hace %1 segundos</translation>
    </message>
    <message>
        <source>On the headphone jack. The cable carries only sound: battery, noise control and the headphones&apos; own equalizer need Bluetooth. The system equalizer works on the cable.</source>
        <translation>En la toma de auriculares. El cable solo lleva sonido: la batería, el control de ruido y el ecualizador de los auriculares necesitan Bluetooth. El ecualizador del sistema funciona por cable.</translation>
    </message>
    <message>
        <source>Open Sound</source>
        <translation>Abrir Sonido</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Secciones</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Sensibilidad</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Zorvane: low battery, %1 at %2%</source>
        <translation>Zorvane: batería baja, %1 al %2%</translation>
    </message>
    <message>
        <source>Zorvane: low battery</source>
        <translation>Zorvane: batería baja</translation>
    </message>
    <message>
        <source>Zorvane: lowest battery %1 at %2%</source>
        <translation>Zorvane: batería más baja %1 al %2%</translation>
    </message>
    <message>
        <source>Headphone jack · audio only</source>
        <translation>Toma de auriculares · solo audio</translation>
    </message>
    <message>
        <source>Needs permission</source>
        <translation>Necesita permiso</translation>
    </message>
    <message>
        <source>Cancelling</source>
        <translation>Cancelación</translation>
    </message>
    <message>
        <source>Ambient</source>
        <translation>Ambiente</translation>
    </message>
    <message>
        <source>Look for devices again</source>
        <translation>Buscar dispositivos de nuevo</translation>
    </message>
    <message>
        <source>No connected devices</source>
        <translation>No hay dispositivos conectados</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Welcome to</source>
        <translation>Bienvenido a</translation>
    </message>
    <message>
        <source>Your mouse, keyboard and headphones in one place: battery, sensitivity, buttons, noise control and an equalizer for the whole Mac. No vendor apps needed for the devices Zorvane supports.</source>
        <translation>Tu ratón, teclado y auriculares en un solo lugar: batería, sensibilidad, botones, control de ruido y un ecualizador para todo el Mac. Sin apps de fabricantes para los dispositivos que Zorvane admite.</translation>
    </message>
    <message>
        <source>Battery of every device, read from the device itself when possible.</source>
        <translation>La batería de cada dispositivo, leída del propio dispositivo cuando es posible.</translation>
    </message>
    <message>
        <source>Mouse buttons, gestures and sensitivity. Whatever is saved in the mouse is confirmed by reading it back.</source>
        <translation>Botones, gestos y sensibilidad del ratón. Todo lo que se guarda en el ratón se confirma volviéndolo a leer.</translation>
    </message>
    <message>
        <source>Noise control and equalizer for headphones, plus a system equalizer.</source>
        <translation>Control de ruido y ecualizador para auriculares, además de un ecualizador del sistema.</translation>
    </message>
    <message>
        <source>Nothing is sent to a device Zorvane cannot identify. No account, no internet connection.</source>
        <translation>No se envía nada a un dispositivo que Zorvane no puede identificar. Sin cuenta ni conexión a internet.</translation>
    </message>
    <message>
        <source>The next steps take about a minute.</source>
        <translation>Los siguientes pasos llevan alrededor de un minuto.</translation>
    </message>
    <message>
        <source>Devices found</source>
        <translation>Dispositivos encontrados</translation>
    </message>
    <message>
        <source>What this Mac reports right now. Supported devices stay listed while they are off.</source>
        <translation>Lo que este Mac informa ahora mismo. Los dispositivos compatibles siguen en la lista mientras están apagados.</translation>
    </message>
    <message>
        <source>“Identified only” means Zorvane shows what macOS reports but does not know the device&apos;s own protocol yet, so it sends nothing to it.</source>
        <translation>“Solo identificado” significa que Zorvane muestra lo que informa macOS, pero aún no conoce el protocolo del dispositivo, así que no le envía nada.</translation>
    </message>
    <message>
        <source>Nothing yet. Connect a mouse, keyboard or headphones by cable, receiver or Bluetooth; they appear here by themselves.</source>
        <translation>Nada todavía. Conecta un ratón, teclado o auriculares por cable, receptor o Bluetooth; aparecerán aquí solos.</translation>
    </message>
    <message>
        <source>Configurable</source>
        <translation>Configurable</translation>
    </message>
    <message>
        <source>Identified only</source>
        <translation>Solo identificado</translation>
    </message>
    <message>
        <source>All set</source>
        <translation>Todo listo</translation>
    </message>
    <message>
        <source>A few things that help day to day.</source>
        <translation>Algunas cosas que ayudan en el día a día.</translation>
    </message>
    <message>
        <source>The icon in the menu bar shows battery and noise control without opening the window.</source>
        <translation>El icono de la barra de menús muestra la batería y el control de ruido sin abrir la ventana.</translation>
    </message>
    <message>
        <source>Click a device card to change its settings. Buttons, gestures and sensitivity are under its sections.</source>
        <translation>Haz clic en la tarjeta de un dispositivo para cambiar sus ajustes. Botones, gestos y sensibilidad están en sus secciones.</translation>
    </message>
    <message>
        <source>Settings (⌘,) has the language, permissions and an activity log you can copy when asking for help.</source>
        <translation>Ajustes (⌘,) tiene el idioma, los permisos y un registro de actividad que puedes copiar al pedir ayuda.</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Keeps battery alerts and mouse buttons working after you restart the Mac.</source>
        <translation>Mantiene las alertas de batería y los botones del ratón funcionando tras reiniciar el Mac.</translation>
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
        <translation>Cuando haga falta</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Permisos</translation>
    </message>
    <message>
        <source>Quit &amp; Reopen</source>
        <translation>Salir y reabrir</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accesibilidad</translation>
    </message>
    <message>
        <source>System Audio Recording</source>
        <translation>Grabación de audio del sistema</translation>
    </message>
    <message>
        <source>To change settings of mice and keyboards (for example Logitech). Only the device&apos;s settings channel is read, never what you type.</source>
        <translation>Para cambiar ajustes de ratones y teclados (por ejemplo Logitech). Solo se lee el canal de ajustes del dispositivo, nunca lo que escribes.</translation>
    </message>
    <message>
        <source>To talk to Bluetooth headphones (for example Sony).</source>
        <translation>Para comunicarse con auriculares Bluetooth (por ejemplo Sony).</translation>
    </message>
    <message>
        <source>Only for Mac actions on mouse buttons (switching desktops, screenshots, shortcuts).</source>
        <translation>Solo para acciones del Mac en botones del ratón (cambiar de escritorio, capturas, atajos).</translation>
    </message>
    <message>
        <source>Only for the system equalizer. macOS asks the first time you turn it on; the audio is processed live and never saved.</source>
        <translation>Solo para el ecualizador del sistema. macOS lo pide la primera vez que lo activas; el audio se procesa en directo y nunca se guarda.</translation>
    </message>
    <message>
        <source>Things that can get in the way</source>
        <translation>Cosas que pueden estorbar</translation>
    </message>
    <message>
        <source>Other apps and macOS settings that fight over the same buttons or audio. Zorvane never changes them for you.</source>
        <translation>Otras apps y ajustes de macOS que compiten por los mismos botones o el audio. Zorvane nunca los cambia por ti.</translation>
    </message>
    <message>
        <source>Nothing in the way on this Mac.</source>
        <translation>Nada estorba en este Mac.</translation>
    </message>
    <message>
        <source>Step %1 of %2</source>
        <translation>Paso %1 de %2</translation>
    </message>
    <message>
        <source>Needed for %1.</source>
        <translation>Necesario para %1.</translation>
    </message>
    <message>
        <source>Logi Options+ is running</source>
        <translation>Logi Options+ está en ejecución</translation>
    </message>
    <message>
        <source>It takes over mouse buttons and can undo changes made here. Quit it (and remove it from the login items) if you manage the mouse with Zorvane.</source>
        <translation>Se apropia de los botones del ratón y puede deshacer los cambios hechos aquí. Ciérralo (y quítalo de los ítems de inicio) si gestionas el ratón con Zorvane.</translation>
    </message>
    <message>
        <source>macOS uses mouse buttons for Mission Control</source>
        <translation>macOS usa botones del ratón para Mission Control</translation>
    </message>
    <message>
        <source>“%1” already processes the system audio</source>
        <translation>“%1” ya procesa el audio del sistema</translation>
    </message>
    <message>
        <source>Another equalizer app is the current output. Choose your headphones or speakers as the output to use Zorvane&apos;s equalizer.</source>
        <translation>Otra app de ecualizador es la salida actual. Elige tus auriculares o altavoces como salida para usar el ecualizador de Zorvane.</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Start using Zorvane</source>
        <translation>Empezar a usar Zorvane</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En curso</translation>
    </message>
    <message>
        <source>Headphones on the jack</source>
        <translation>Auriculares en la toma</translation>
    </message>
    <message>
        <source>The cable carries only sound, so the model cannot be detected. Tell Zorvane which headphones these are.</source>
        <translation>El cable solo lleva sonido, así que no se puede detectar el modelo. Indica a Zorvane qué auriculares son.</translation>
    </message>
    <message>
        <source>Battery is read over Bluetooth</source>
        <translation>La batería se lee por Bluetooth</translation>
    </message>
    <message>
        <source>No battery reading</source>
        <translation>Sin lectura de batería</translation>
    </message>
    <message>
        <source>Could not talk to the device</source>
        <translation>Error de comunicación</translation>
    </message>
    <message>
        <source>Controls need Bluetooth</source>
        <translation>Los controles necesitan Bluetooth</translation>
    </message>
    <message>
        <source>Connected · no controls yet</source>
        <translation>Conectado · aún sin controles</translation>
    </message>
    <message>
        <source>%1 of %2 connected</source>
        <translation>%1 de %2 conectados</translation>
    </message>
    <message>
        <source>No devices yet</source>
        <translation>Aún no hay dispositivos</translation>
    </message>
    <message>
        <source>Looking for devices…</source>
        <translation>Buscando dispositivos…</translation>
    </message>
    <message>
        <source>Your devices</source>
        <translation>Tus dispositivos</translation>
    </message>
    <message>
        <source>The local database could not be opened. Known devices and battery history will not be saved this session.</source>
        <translation>No se pudo abrir la base de datos local. Los dispositivos conocidos y el historial de batería no se guardarán en esta sesión.</translation>
    </message>
    <message>
        <source>Connect a mouse, keyboard or headphones by cable, receiver or Bluetooth. Paired Bluetooth devices appear even when they are off.</source>
        <translation>Conecta un ratón, teclado o auriculares por cable, receptor o Bluetooth. Los dispositivos Bluetooth emparejados aparecen aunque estén apagados.</translation>
    </message>
    <message>
        <source>Other devices macOS reports</source>
        <translation>Otros dispositivos que informa macOS</translation>
    </message>
    <message>
        <source>Phones, receivers and devices Zorvane cannot configure. Only what macOS reports is shown.</source>
        <translation>Teléfonos, receptores y dispositivos que Zorvane no puede configurar. Solo se muestra lo que informa macOS.</translation>
    </message>
    <message>
        <source>Opens the device page</source>
        <translation>Abre la página del dispositivo</translation>
    </message>
    <message>
        <source>Change headphones</source>
        <translation>Cambiar auriculares</translation>
    </message>
    <message>
        <source>Which headphones?</source>
        <translation>¿Qué modelo?</translation>
    </message>
    <message>
        <source>Not these headphones</source>
        <translation>No son estos auriculares</translation>
    </message>
    <message>
        <source>Allow Input Monitoring to control %1</source>
        <translation>Permitir la Monitorización de entrada para controlar %1</translation>
    </message>
    <message>
        <source>macOS only lets apps open the settings channel of mice and keyboards with this permission. Zorvane does not record keystrokes or pointer movement.</source>
        <translation>macOS solo deja a las apps abrir el canal de ajustes de ratones y teclados con este permiso. Zorvane no registra pulsaciones ni movimientos del puntero.</translation>
    </message>
    <message>
        <source>Allow Bluetooth to control %1</source>
        <translation>Permitir Bluetooth para controlar %1</translation>
    </message>
    <message>
        <source>Needed to open the control channel of Bluetooth headphones and mice.</source>
        <translation>Necesario para abrir el canal de control de auriculares y ratones Bluetooth.</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Conectar %1</translation>
    </message>
    <message>
        <source>Connect it to this Mac to change its settings.</source>
        <translation>Conéctalo a este Mac para cambiar sus ajustes.</translation>
    </message>
    <message>
        <source>Ask macOS again</source>
        <translation>Volver a pedirlo a macOS</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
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
        <translation>Omitido: %1</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>¿Eliminar “%1”?</translation>
    </message>
    <message>
        <source>No profiles yet</source>
        <translation>Aún no hay perfiles</translation>
    </message>
    <message>
        <source>A profile stores settings of several devices (sensitivity, noise control, equalizer) and applies them together, by hand or when a device connects.</source>
        <translation>Un perfil guarda ajustes de varios dispositivos (sensibilidad, control de ruido, ecualizador) y los aplica juntos, a mano o cuando se conecta un dispositivo.</translation>
    </message>
    <message>
        <source>Property lists (*.plist)</source>
        <translation>Listas de propiedades (*.plist)</translation>
    </message>
    <message>
        <source>What happened, and what did you expect?</source>
        <translation>¿Qué pasó y qué esperabas?</translation>
    </message>
    <message>
        <source>What would you like Zorvane to do?</source>
        <translation>¿Qué te gustaría que hiciera Zorvane?</translation>
    </message>
    <message>
        <source>What do you think of Zorvane?</source>
        <translation>¿Qué opinas de Zorvane?</translation>
    </message>
    <message>
        <source>Your message</source>
        <translation>Tu mensaje</translation>
    </message>
    <message>
        <source>%1 of 5</source>
        <translation>%1 de 5</translation>
    </message>
    <message>
        <source>System equalizer not available</source>
        <translation>Ecualizador del sistema no disponible</translation>
    </message>
    <message>
        <source>Equalizer off</source>
        <translation>Ecualizador desactivado</translation>
    </message>
    <message>
        <source>Equalizer preset</source>
        <translation>Preajuste del ecualizador</translation>
    </message>
    <message>
        <source>The equalizer is off</source>
        <translation>El ecualizador está desactivado</translation>
    </message>
    <message>
        <source>Equalizer on</source>
        <translation>Ecualizador activado</translation>
    </message>
    <message>
        <source>No headphones with noise control</source>
        <translation>No hay auriculares con control de ruido</translation>
    </message>
    <message>
        <source>Connect them and try again.</source>
        <translation>Conéctalos y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Perfiles</translation>
    </message>
    <message>
        <source>Device not available</source>
        <translation>Dispositivo no disponible</translation>
    </message>
    <message>
        <source>It was forgotten or is no longer reported by macOS.</source>
        <translation>Se olvidó o macOS ya no lo informa.</translation>
    </message>
    <message>
        <source>Zorvane</source>
        <translation>Zorvane</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Send Feedback…</source>
        <translation>Enviar comentarios…</translation>
    </message>
    <message>
        <source>Support Zorvane on Ko-fi</source>
        <translation>Apoyar a Zorvane en Ko-fi</translation>
    </message>
    <message>
        <source>The application&apos;s location cannot be started at login: %1</source>
        <translation>La ubicación de la aplicación no se puede abrir al iniciar sesión: %1</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>No se pudo crear la carpeta %1.</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>Could not remove %1: %2</source>
        <translation>No se pudo eliminar %1: %2</translation>
    </message>
    <message>
        <source>No notification server is running.</source>
        <translation>No hay ningún servidor de notificaciones en ejecución.</translation>
    </message>
    <message>
        <source>%1: low battery</source>
        <translation>%1: batería baja</translation>
    </message>
    <message>
        <source>Battery at %1. %2.</source>
        <translation>Batería al %1. %2.</translation>
    </message>
    <message>
        <source>Microphone muted</source>
        <translation>Micrófono silenciado</translation>
    </message>
    <message>
        <source>Microphone on</source>
        <translation>Micrófono activado</translation>
    </message>
    <message>
        <source>This microphone has no mute control</source>
        <translation>Este micrófono no tiene control de silencio</translation>
    </message>
    <message>
        <source>No microphone connected</source>
        <translation>No hay ningún micrófono conectado</translation>
    </message>
    <message>
        <source>Available when running the bundled app.</source>
        <translation>Disponible al ejecutar la app empaquetada.</translation>
    </message>
    <message>
        <source>Not registered as a login item.</source>
        <translation>No registrado como ítem de inicio.</translation>
    </message>
    <message>
        <source>Zorvane opens when you log in.</source>
        <translation>Zorvane se abre al iniciar sesión.</translation>
    </message>
    <message>
        <source>Unknown login item state.</source>
        <translation>Estado del ítem de inicio desconocido.</translation>
    </message>
    <message>
        <source>On %1 · waiting for audio. If the desktop is asking to allow audio capture, allow it; nothing changes until then.</source>
        <translation>En %1 · esperando audio. Si el escritorio pide permitir la captura de audio, permítela; hasta entonces no cambia nada.</translation>
    </message>
    <message>
        <source>The sound server is not letting Zorvane capture system audio. Allow it in the desktop&apos;s privacy settings or the sound server&apos;s access rules (audio capture only). Your audio plays normally meanwhile.</source>
        <translation>El servidor de sonido no deja a Zorvane capturar el audio del sistema. Permítelo en los ajustes de privacidad del escritorio o en las reglas de acceso del servidor de sonido (solo captura de audio). Mientras tanto, el audio suena con normalidad.</translation>
    </message>
    <message>
        <source>This backup turns off both the menu-bar item and the taskbar entry, which would leave no way to open Zorvane. Nothing was changed.</source>
        <translation>Esta copia de seguridad desactiva el ítem de la barra de menús y la entrada de la barra de tareas, y no quedaría forma de abrir Zorvane. No se cambió nada.</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
    <message numerus="yes">
        <source>%Ln supported values</source>
        <translation>
            <numerusform>%Ln valor admitido</numerusform>
            <numerusform>%Ln valores admitidos</numerusform>
        </translation>
    </message>
    <message>
        <source>Only the mouse wheel changes. The trackpad keeps the direction set in the desktop&apos;s settings.</source>
        <translation>Solo cambia la rueda del ratón. El trackpad mantiene la dirección de los ajustes del escritorio.</translation>
    </message>
    <message>
        <source>After installing the udev rule, it takes effect when the app reopens.</source>
        <translation>Tras instalar la regla udev, surte efecto cuando la app se vuelve a abrir.</translation>
    </message>
    <message>
        <source>These buttons trigger Mission Control shortcuts before any app sees them: %1. Take them off the shortcuts in the desktop&apos;s keyboard settings if you want them back.</source>
        <translation>Estos botones activan atajos de Mission Control antes de que ninguna app los vea: %1. Quítalos de los atajos en los ajustes de teclado del escritorio si quieres recuperarlos.</translation>
    </message>
    <message>
        <source>Open Keyboard Settings</source>
        <translation>Abrir ajustes de teclado</translation>
    </message>
    <message>
        <source>Install Zorvane&apos;s udev rule for device access (70-zorvane.rules).</source>
        <translation>Instala la regla udev de Zorvane para el acceso a dispositivos (70-zorvane.rules).</translation>
    </message>
    <message>
        <source>If an older 70-zorvane.rules is in /etc/udev/rules.d, it belongs to an earlier version: remove it.</source>
        <translation>Si hay un 70-zorvane.rules antiguo en /etc/udev/rules.d, es de una versión anterior: elimínalo.</translation>
    </message>
    <message>
        <source>Install this copy&apos;s rule (Show in File Manager points to it), reconnect, then use Quit &amp; Reopen.</source>
        <translation>Instala la regla de esta copia (Mostrar en el gestor de archivos la señala), vuelve a conectar y usa Salir y reabrir.</translation>
    </message>
    <message>
        <source>Reconnect the device, then use Quit &amp; Reopen.</source>
        <translation>Vuelve a conectar el dispositivo y usa Salir y reabrir.</translation>
    </message>
    <message>
        <source>Linux does not ask for this. The Bluetooth settings are open: switch it on.</source>
        <translation>Linux no pide esto. Los ajustes de Bluetooth están abiertos: actívalo.</translation>
    </message>
    <message>
        <source>Login item not found. Install the app with make install and try again.</source>
        <translation>No se encontró el ítem de inicio. Instala la app con make install y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>macOS uses %1 for a Mission Control shortcut, so it opens Mission Control instead. In the desktop&apos;s keyboard settings, take the mouse button off it.</source>
        <translation>macOS usa %1 en un atajo de Mission Control, así que abre Mission Control. En los ajustes de teclado del escritorio, quita de él el botón del ratón.</translation>
    </message>
    <message>
        <source>macOS asks for each one separately. Allow only what you will use; you can change it any time in the desktop&apos;s settings and the udev rule.</source>
        <translation>macOS pide cada uno por separado. Permite solo lo que vayas a usar; puedes cambiarlo cuando quieras en los ajustes del escritorio y en la regla udev.</translation>
    </message>
    <message>
        <source>Battery history for the last 7 days</source>
        <translation>Historial de batería de los últimos 7 días</translation>
    </message>
    <message>
        <source>The large number is the lowest earbud. The case does not count for the low-battery notice.</source>
        <translation>El número grande es el auricular más bajo. El estuche no cuenta para el aviso de batería baja.</translation>
    </message>
    <message>
        <source>No battery reading yet.</source>
        <translation>Aún no hay lectura de batería.</translation>
    </message>
    <message>
        <source>Updated %1</source>
        <translation>Actualizado %1</translation>
    </message>
    <message>
        <source>Share it to request support for this device. Serial number and Bluetooth address are not included.</source>
        <translation>Compártelo para pedir soporte para este dispositivo. No incluye el número de serie ni la dirección Bluetooth.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Copy device report</source>
        <translation>Copiar informe del dispositivo</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Leave empty to use the name macOS reports.</source>
        <translation>Déjalo vacío para usar el nombre que informa macOS.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Change picture</source>
        <translation>Cambiar imagen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renombrar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Connect automatically when available</source>
        <translation>Conectar automáticamente cuando esté disponible</translation>
    </message>
    <message>
        <source>Support report</source>
        <translation>Informe de soporte</translation>
    </message>
    <message>
        <source>Forget device</source>
        <translation>Olvidar dispositivo</translation>
    </message>
    <message>
        <source>Removes the device and its battery history from Zorvane. It does not unpair it from macOS.</source>
        <translation>Quita el dispositivo y su historial de batería de Zorvane. No lo desempareja de macOS.</translation>
    </message>
    <message>
        <source>Forget…</source>
        <translation>Olvidar…</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Controlador</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Identificador</translation>
    </message>
    <message>
        <source>Maturity</source>
        <translation>Madurez</translation>
    </message>
    <message>
        <source>Matched because</source>
        <translation>Coincide porque</translation>
    </message>
    <message>
        <source>Requires</source>
        <translation>Requiere</translation>
    </message>
    <message>
        <source>Tested firmware</source>
        <translation>Firmware probado</translation>
    </message>
    <message>
        <source>Not validated on hardware yet</source>
        <translation>Aún no validado en hardware</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Fuentes</translation>
    </message>
    <message>
        <source>Last error</source>
        <translation>Último error</translation>
    </message>
    <message>
        <source>Forget %1?</source>
        <translation>¿Olvidar %1?</translation>
    </message>
    <message>
        <source>Battery history for this device will be deleted. This cannot be undone.</source>
        <translation>Se eliminará el historial de batería de este dispositivo. No se puede deshacer.</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Olvidar</translation>
    </message>
    <message>
        <source>Generic driver</source>
        <translation>Controlador genérico</translation>
    </message>
    <message>
        <source>A family driver: features come from what this device reports, not from a model table.</source>
        <translation>Un controlador de familia: las funciones salen de lo que informa el dispositivo, no de una tabla de modelos.</translation>
    </message>
    <message>
        <source>This driver has not been validated on real hardware for every feature.</source>
        <translation>Este controlador no se ha validado en hardware real para todas las funciones.</translation>
    </message>
    <message>
        <source>Technical details</source>
        <translation>Detalles técnicos</translation>
    </message>
    <message>
        <source>Vendor</source>
        <translation>Fabricante</translation>
    </message>
    <message>
        <source>%1 · exact percentage</source>
        <translation>%1 · porcentaje exacto</translation>
    </message>
    <message>
        <source>%1 · the device reports battery in steps, so this is approximate</source>
        <translation>%1 · el dispositivo informa la batería por niveles, así que es aproximado</translation>
    </message>
    <message>
        <source>macOS reports %1% for this device. The value above comes from the device itself.</source>
        <translation>macOS informa %1% para este dispositivo. El valor de arriba viene del propio dispositivo.</translation>
    </message>
    <message>
        <source>Not reported while disconnected</source>
        <translation>No se informa mientras está desconectado</translation>
    </message>
    <message>
        <source>Known device (offline)</source>
        <translation>Dispositivo conocido (sin conexión)</translation>
    </message>
    <message>
        <source>Reported by the device</source>
        <translation>Informado por el dispositivo</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>Identificación</translation>
    </message>
    <message>
        <source>Nothing is sent to this device</source>
        <translation>No se envía nada a este dispositivo</translation>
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
        <translation>Interfaces HID y tamaños de informe (IOKit)</translation>
    </message>
    <message>
        <source>the receiver&apos;s pairing list (name, model ID and slot)</source>
        <translation>la lista de emparejamiento del receptor (nombre, ID de modelo y ranura)</translation>
    </message>
    <message>
        <source>pairing state, Bluetooth address, firmware string and, for some devices, the battery level that macOS tracks</source>
        <translation>estado de emparejamiento, dirección Bluetooth, cadena de firmware y, en algunos dispositivos, el nivel de batería que sigue macOS</translation>
    </message>
    <message>
        <source>USB/Bluetooth vendor and product IDs</source>
        <translation>ID de fabricante y de producto USB/Bluetooth</translation>
    </message>
    <message>
        <source>macOS reports no further data for this device.</source>
        <translation>macOS no informa de más datos para este dispositivo.</translation>
    </message>
    <message>
        <source>Available without a driver: %1.</source>
        <translation>Disponible sin controlador: %1.</translation>
    </message>
    <message>
        <source>Identified, not configurable yet</source>
        <translation>Identificado, aún no configurable</translation>
    </message>
    <message>
        <source>Zorvane recognizes this device but does not know its protocol yet, so it sends nothing to it. The report below helps when asking for support.</source>
        <translation>Zorvane reconoce este dispositivo, pero aún no conoce su protocolo, así que no le envía nada. El informe de abajo ayuda al pedir soporte.</translation>
    </message>
    <message>
        <source>No driver for this device</source>
        <translation>No hay controlador para este dispositivo</translation>
    </message>
    <message>
        <source>Zorvane only shows what macOS reports. It does not send commands to devices it cannot identify.</source>
        <translation>Zorvane solo muestra lo que informa macOS. No envía órdenes a dispositivos que no puede identificar.</translation>
    </message>
    <message>
        <source>Capabilities</source>
        <translation>Capacidades</translation>
    </message>
    <message>
        <source>Verified on this device by %1</source>
        <translation>Verificado en este dispositivo por %1</translation>
    </message>
    <message>
        <source>Declared by %1. Verified when the driver connects.</source>
        <translation>Declarado por %1. Se verifica cuando el controlador se conecta.</translation>
    </message>
    <message>
        <source>HID interfaces (%1)</source>
        <translation>Interfaces HID (%1)</translation>
    </message>
    <message>
        <source>in %1 · out %2 · feat %3</source>
        <translation>ent. %1 · sal. %2 · caract. %3</translation>
    </message>
</context>
<context>
    <name>zor::AppPicker</name>
    <message>
        <source>Open apps</source>
        <translation>Apps abiertas</translation>
    </message>
    <message>
        <source>Choose another app…</source>
        <translation>Elegir otra app…</translation>
    </message>
</context>
<context>
    <name>zor::AppScopeBar</name>
    <message>
        <source>Add app</source>
        <translation>Añadir app</translation>
    </message>
    <message>
        <source>All apps</source>
        <translation>Todas las apps</translation>
    </message>
</context>
<context>
    <name>zor::BackupSection</name>
    <message>
        <source>Zorvane settings</source>
        <translation>Ajustes de Zorvane</translation>
    </message>
    <message>
        <source>Button choices, shortcuts and equalizer settings on this Mac are overwritten by the ones in the file.</source>
        <translation>Las elecciones de botones, los atajos y los ajustes del ecualizador de este Mac se sobrescriben con los del archivo.</translation>
    </message>
    <message>
        <source>Button choices, shortcuts and equalizer settings on this Mac are overwritten by the ones in the file. Profiles in the file (%1) are added: a profile that is already here is replaced by the file&apos;s copy, and the others stay.</source>
        <translation>Las elecciones de botones, los atajos y los ajustes del ecualizador de este Mac se sobrescriben con los del archivo. Se añaden los perfiles del archivo (%1): un perfil que ya existe aquí se reemplaza por la copia del archivo, y los demás se quedan.</translation>
    </message>
    <message>
        <source>Applying one of them changes a device&apos;s settings and button assignments.</source>
        <translation>Aplicar uno de ellos cambia los ajustes y las asignaciones de botones de un dispositivo.</translation>
    </message>
    <message>
        <source>Profiles added: %1. Replaced: %2. They are ready now.</source>
        <translation>Perfiles añadidos: %1. Reemplazados: %2. Ya están listos.</translation>
    </message>
    <message>
        <source>Settings restored and in use now. A new language, and button changes on devices connected now, take effect when Zorvane reopens.</source>
        <translation>Ajustes restaurados y ya en uso. Un idioma nuevo y los cambios de botones en los dispositivos conectados ahora surten efecto cuando Zorvane se vuelve a abrir.</translation>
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
        <translation>Copia de seguridad</translation>
    </message>
    <message>
        <source>Buttons, per-app actions, shortcuts, equalizer, appearance and profiles, in one file. Battery history stays on this Mac.</source>
        <translation>Botones, acciones por app, atajos, ecualizador, apariencia y perfiles, en un solo archivo. El historial de batería se queda en este Mac.</translation>
    </message>
    <message>
        <source>Reopen now</source>
        <translation>Reabrir ahora</translation>
    </message>
    <message>
        <source>Saved to %1. Profiles included: %2.</source>
        <translation>Guardado en %1. Perfiles incluidos: %2.</translation>
    </message>
    <message>
        <source>Replace the current settings?</source>
        <translation>¿Reemplazar los ajustes actuales?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message numerus="yes">
        <source>%n of them apply on connect: they change a device&apos;s settings and button assignments as soon as it connects.</source>
        <translation>
            <numerusform>%n de ellos se aplica al conectar: cambia los ajustes y las asignaciones de botones de un dispositivo en cuanto se conecta.</numerusform>
            <numerusform>%n de ellos se aplican al conectar: cambian los ajustes y las asignaciones de botones de un dispositivo en cuanto se conecta.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zor::ButtonRow</name>
    <message>
        <source>Give back to the mouse</source>
        <translation>Devolver al ratón</translation>
    </message>
    <message>
        <source>Use ⌘[ and ⌘] instead</source>
        <translation>Usar ⌘[ y ⌘] en su lugar</translation>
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
        <translation>Botones</translation>
    </message>
    <message>
        <source>Pick another mouse button&apos;s function (done inside the mouse, works without any app) or a Mac action such as switching desktops, a screenshot or a shortcut (needs Zorvane open). Choices are applied again whenever the mouse reconnects.</source>
        <translation>Elige la función de otro botón del ratón (se hace dentro del ratón y funciona sin ninguna app) o una acción del Mac como cambiar de escritorio, una captura o un atajo (necesita Zorvane abierto). Las elecciones se vuelven a aplicar cada vez que el ratón se reconecta.</translation>
    </message>
    <message>
        <source>Logi Options+ is open and may change these buttons back. Quit it (and remove it from the login items) to manage the buttons here.</source>
        <translation>Logi Options+ está abierto y puede revertir estos botones. Ciérralo (y quítalo de los ítems de inicio) para gestionar los botones aquí.</translation>
    </message>
    <message>
        <source>To perform Mac actions, macOS requires the Accessibility permission for Zorvane. Until then those buttons do nothing.</source>
        <translation>Para realizar acciones del Mac, macOS exige el permiso de Accesibilidad para Zorvane. Hasta entonces, esos botones no hacen nada.</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Remove app</source>
        <translation>Quitar app</translation>
    </message>
    <message>
        <source>Reading buttons…</source>
        <translation>Leyendo los botones…</translation>
    </message>
    <message>
        <source>Technical details</source>
        <translation>Detalles técnicos</translation>
    </message>
    <message>
        <source>Choices here apply only while %1 is in front. Buttons left on “Same as all apps” keep the choice for all apps.</source>
        <translation>Estas elecciones solo se aplican mientras %1 está en primer plano. Los botones en “Igual en todas las apps” mantienen la elección de todas las apps.</translation>
    </message>
    <message>
        <source>HID++ 2.0 feature 0x1B04 (reprogrammable controls). A button can only take the function of buttons in the groups its mask allows.</source>
        <translation>Función HID++ 2.0 0x1B04 (controles reprogramables). Un botón solo puede tomar la función de botones de los grupos que permite su máscara.</translation>
    </message>
</context>
<context>
    <name>zor::ButtonsPerAppSample</name>
    <message>
        <source>Choices here apply only while %1 is in front. Buttons left on “Same as all apps” keep the choice for all apps.</source>
        <translation>Estas elecciones solo se aplican mientras %1 está en primer plano. Los botones en “Igual en todas las apps” mantienen la elección de todas las apps.</translation>
    </message>
</context>
<context>
    <name>zor::DeviceManager</name>
    <message>
        <source>%1 handled by Zorvane</source>
        <translation>%1 gestionado por Zorvane</translation>
    </message>
    <message>
        <source>%1 handed back to the mouse</source>
        <translation>%1 devuelto al ratón</translation>
    </message>
    <message>
        <source>This button does another button&apos;s function inside the mouse. Set it back to its own function before giving it per-app actions.</source>
        <translation>Este botón hace la función de otro botón dentro del ratón. Devuélvele su propia función antes de darle acciones por app.</translation>
    </message>
    <message>
        <source>%1: default function</source>
        <translation>%1: función predeterminada</translation>
    </message>
    <message>
        <source>Read buttons</source>
        <translation>Leer botones</translation>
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
        <translation>Conectar a los dispositivos automáticamente</translation>
    </message>
    <message>
        <source>Zorvane opens a session as soon as a supported device appears. It never asks for permissions on its own.</source>
        <translation>Zorvane abre una sesión en cuanto aparece un dispositivo compatible. Nunca pide permisos por su cuenta.</translation>
    </message>
    <message>
        <source>Check battery every</source>
        <translation>Comprobar la batería cada</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notificaciones</translation>
    </message>
    <message>
        <source>Low battery alerts</source>
        <translation>Alertas de batería baja</translation>
    </message>
    <message>
        <source>Alert at or below</source>
        <translation>Avisar al llegar a</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datos</translation>
    </message>
    <message>
        <source>Keep battery history for</source>
        <translation>Conservar el historial de batería durante</translation>
    </message>
    <message>
        <source>Database unavailable: data is kept in memory only.</source>
        <translation>Base de datos no disponible: los datos solo se guardan en memoria.</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n día</numerusform>
            <numerusform>%n días</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zor::DiagnosticsSettings</name>
    <message>
        <source>Activity in this session</source>
        <translation>Actividad en esta sesión</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Nothing yet</source>
        <translation>Nada todavía</translation>
    </message>
    <message>
        <source>Connections, settings changes and errors appear here.</source>
        <translation>Aquí aparecen las conexiones, los cambios de ajustes y los errores.</translation>
    </message>
</context>
<context>
    <name>zor::DriverSettings</name>
    <message>
        <source>%1 · any compatible %2 device</source>
        <translation>%1 · cualquier dispositivo %2 compatible</translation>
    </message>
    <message>
        <source>Validated: tested on real hardware. Experimental: built from documentation, not yet tested on this model. Identification only: recognised, nothing is sent to the device.</source>
        <translation>Validado: probado en hardware real. Experimental: hecho a partir de la documentación, aún sin probar en este modelo. Solo identificación: reconocido, no se envía nada al dispositivo.</translation>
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
        <translation>Puntuación</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Opcional</translation>
    </message>
    <message>
        <source>Email for a reply</source>
        <translation>Correo para la respuesta</translation>
    </message>
    <message>
        <source>Include technical details</source>
        <translation>Incluir detalles técnicos</translation>
    </message>
    <message>
        <source>What goes with it</source>
        <translation>Qué se incluye</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Sent. Thank you!</source>
        <translation>Enviado. ¡Gracias!</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copiar texto</translation>
    </message>
    <message>
        <source>Open form in browser</source>
        <translation>Abrir formulario en el navegador</translation>
    </message>
    <message>
        <source>Send feedback</source>
        <translation>Enviar comentarios</translation>
    </message>
    <message>
        <source>Goes to the developer&apos;s Google form, only when you press Send. Only what is on this screen is sent.</source>
        <translation>Va al formulario de Google del desarrollador, solo al pulsar Enviar. Solo se envía lo que hay en esta pantalla.</translation>
    </message>
    <message>
        <source>Too long: %1 of %2 characters.</source>
        <translation>Demasiado largo: %1 de %2 caracteres.</translation>
    </message>
    <message>
        <source>App and kernel versions, language and the kind of each device. No names, serial numbers or addresses.</source>
        <translation>Versiones de la app y del kernel, idioma y el tipo de cada dispositivo. Sin nombres, números de serie ni direcciones.</translation>
    </message>
</context>
<context>
    <name>zor::FeedbackTab</name>
    <message>
        <source>Support Zorvane</source>
        <translation>Apoyar a Zorvane</translation>
    </message>
    <message>
        <source>If Zorvane helps you, you can support its development with the amount you choose.</source>
        <translation>Si Zorvane te ayuda, puedes apoyar su desarrollo con la cantidad que elijas.</translation>
    </message>
    <message>
        <source>Donate on Ko-fi</source>
        <translation>Donar en Ko-fi</translation>
    </message>
    <message>
        <source>Opens in your browser.</source>
        <translation>Se abre en el navegador.</translation>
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
        <translation>Zorvane cambia de idioma al volver a abrirse.</translation>
    </message>
    <message>
        <source>Reopen now</source>
        <translation>Reabrir ahora</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Show in menu bar</source>
        <translation>Mostrar en la barra de menús</translation>
    </message>
    <message>
        <source>Notice when a device connects</source>
        <translation>Aviso al conectar un dispositivo</translation>
    </message>
    <message>
        <source>Shows its name and battery on screen for a moment.</source>
        <translation>Muestra su nombre y batería en pantalla un momento.</translation>
    </message>
    <message>
        <source>Battery next to the icon</source>
        <translation>Batería junto al icono</translation>
    </message>
    <message>
        <source>The lowest battery among connected devices. “≈” marks devices that only report steps.</source>
        <translation>La batería más baja de los dispositivos conectados. “≈” marca los que solo informan por niveles.</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Welcome guide</source>
        <translation>Guía de bienvenida</translation>
    </message>
    <message>
        <source>Devices, permissions and conflicts, step by step.</source>
        <translation>Dispositivos, permisos y conflictos, paso a paso.</translation>
    </message>
    <message>
        <source>Show in taskbar</source>
        <translation>Mostrar en la barra de tareas</translation>
    </message>
    <message>
        <source>Off: Zorvane stays in the menu bar only and leaves the taskbar and Alt+Tab.</source>
        <translation>Desactivado: Zorvane queda solo en la barra de menús y sale de la barra de tareas y de Alt+Tab.</translation>
    </message>
</context>
<context>
    <name>zor::LiveTestStrip</name>
    <message>
        <source>Test: press a button handled by Zorvane. What arrives from the mouse shows here.</source>
        <translation>Prueba: pulsa un botón gestionado por Zorvane. Lo que llega del ratón aparece aquí.</translation>
    </message>
    <message>
        <source>Button held: move the mouse for a gesture or release for a click</source>
        <translation>Botón pulsado: mueve el ratón para un gesto o suelta para un clic</translation>
    </message>
    <message>
        <source>%1: sent to macOS</source>
        <translation>%1: enviado a macOS</translation>
    </message>
    <message>
        <source>%1: blocked, Accessibility permission missing</source>
        <translation>%1: bloqueado, falta el permiso de Accesibilidad</translation>
    </message>
</context>
<context>
    <name>zor::NewProfileSheet</name>
    <message>
        <source>New profile</source>
        <translation>Nuevo perfil</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Trabajo</translation>
    </message>
    <message>
        <source>Gaming</source>
        <translation>Juegos</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Enfoque</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Stores the settings you capture from your devices.</source>
        <translation>Guarda los ajustes que captures de tus dispositivos.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Icono</translation>
    </message>
    <message>
        <source>Suggestions</source>
        <translation>Sugerencias</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Crear</translation>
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
        <translation>Solicitar</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes del Sistema</translation>
    </message>
</context>
<context>
    <name>zor::PermissionSettings</name>
    <message>
        <source>System audio recording is asked for only when you turn on the system equalizer.</source>
        <translation>La grabación del audio del sistema solo se pide al activar el ecualizador del sistema.</translation>
    </message>
    <message>
        <source>Needed to change settings of mice and keyboards (for example Logitech).</source>
        <translation>Necesario para cambiar ajustes de ratones y teclados (por ejemplo Logitech).</translation>
    </message>
    <message>
        <source>Needed for the control channel of Bluetooth headphones (for example Sony).</source>
        <translation>Necesario para el canal de control de auriculares Bluetooth (por ejemplo Sony).</translation>
    </message>
</context>
<context>
    <name>zor::ProfileDetail</name>
    <message>
        <source>Apply now</source>
        <translation>Aplicar ahora</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>Delete profile…</source>
        <translation>Eliminar perfil…</translation>
    </message>
    <message>
        <source>Stored settings</source>
        <translation>Ajustes guardados</translation>
    </message>
    <message>
        <source>Capture current settings</source>
        <translation>Capturar los ajustes actuales</translation>
    </message>
    <message>
        <source>Reads the settings from the device now and stores them in this profile.</source>
        <translation>Lee ahora los ajustes del dispositivo y los guarda en este perfil.</translation>
    </message>
    <message>
        <source>Apply automatically when one of these devices connects</source>
        <translation>Aplicar automáticamente cuando se conecte uno de estos dispositivos</translation>
    </message>
    <message>
        <source>Off by default. When several profiles target the same device, the most recently edited one wins.</source>
        <translation>Desactivado por defecto. Si varios perfiles apuntan al mismo dispositivo, gana el editado más recientemente.</translation>
    </message>
    <message>
        <source>Could not capture the settings of %1: %2 The stored settings are kept.</source>
        <translation>No se pudieron capturar los ajustes de %1: %2 Se conservan los ajustes guardados.</translation>
    </message>
    <message>
        <source>Could not save the profile: %1</source>
        <translation>No se pudo guardar el perfil: %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Empty. Capture the current settings of a connected device below.</source>
        <translation>Vacío. Captura abajo los ajustes actuales de un dispositivo conectado.</translation>
    </message>
    <message>
        <source>Not found on this Mac yet: connect it here to apply these settings.</source>
        <translation>Aún no se encuentra en este Mac: conéctalo aquí para aplicar estos ajustes.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>No connected device with configurable settings.</source>
        <translation>No hay ningún dispositivo conectado con ajustes configurables.</translation>
    </message>
</context>
<context>
    <name>zor::ProfilesView</name>
    <message>
        <source>New profile</source>
        <translation>Nuevo perfil</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Perfiles</translation>
    </message>
    <message>
        <source>Save the settings of several devices and apply them together.</source>
        <translation>Guarda los ajustes de varios dispositivos y aplícalos juntos.</translation>
    </message>
    <message>
        <source>Could not store the new profile: %1 It stays here until Zorvane quits.</source>
        <translation>No se pudo guardar el nuevo perfil: %1 Se queda aquí hasta que Zorvane se cierre.</translation>
    </message>
    <message>
        <source>Could not delete “%1” from the stored profiles: %2 It comes back when Zorvane starts again.</source>
        <translation>No se pudo eliminar “%1” de los perfiles guardados: %2 Volverá cuando Zorvane se inicie de nuevo.</translation>
    </message>
</context>
<context>
    <name>zor::RootView</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Donate on Ko-fi</source>
        <translation>Donar en Ko-fi</translation>
    </message>
    <message>
        <source>Support Zorvane on Ko-fi</source>
        <translation>Apoyar a Zorvane en Ko-fi</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Volver a buscar</translation>
    </message>
    <message>
        <source>Look for devices again</source>
        <translation>Buscar dispositivos de nuevo</translation>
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
        <translation>General</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Atajos</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Permisos</translation>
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
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>Zorvane Settings</source>
        <translation>Ajustes de Zorvane</translation>
    </message>
</context>
<context>
    <name>zor::ShortcutRecorder</name>
    <message>
        <source>Press the shortcut now (Esc cancels)</source>
        <translation>Pulsa el atajo ahora (Esc cancela)</translation>
    </message>
</context>
<context>
    <name>zor::ShortcutSettings</name>
    <message>
        <source>Another app already uses this shortcut. Choose another one.</source>
        <translation>Otra app ya usa este atajo. Elige otro.</translation>
    </message>
    <message>
        <source>Use ⌘, ⌃ or ⌥ (or a function key), so typing is never taken over.</source>
        <translation>Usa ⌘, ⌃ o ⌥ (o una tecla de función), para no interferir nunca con la escritura.</translation>
    </message>
    <message>
        <source>These shortcuts work in any app while Zorvane is open, and also as mouse button actions (Buttons › Zorvane). A notice on screen confirms what happened.</source>
        <translation>Estos atajos funcionan en cualquier app mientras Zorvane está abierto, y también como acciones de botones del ratón (Botones › Zorvane). Un aviso en pantalla confirma lo ocurrido.</translation>
    </message>
    <message>
        <source>Record shortcut</source>
        <translation>Grabar atajo</translation>
    </message>
    <message>
        <source>Remove shortcut</source>
        <translation>Quitar atajo</translation>
    </message>
</context>
<context>
    <name>zor::StarRating</name>
    <message>
        <source>Rating</source>
        <translation>Puntuación</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguna</translation>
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
        <translation>Reducir</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>Aumentar</translation>
    </message>
</context>
</TS>
