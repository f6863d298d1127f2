'''BlueZ on a private bus for the Bluetooth tests: python3-dbusmock's bluez5 template with one
adapter, paired headphones (connected, with battery and the headphones' control service), a paired
mouse (not connected, with battery) and a device only seen nearby. On top of the template:

- ProfileManager1.RegisterProfile remembers who registered which service's profile, and where;
- Device1.ConnectProfile hands a staged socket to that profile through Profile1.NewConnection, as
  BlueZ does once the channel is connected (without a staged socket it succeeds and hands nothing);
- org.bluez.Mock.StageConnection(device, reported device, fd) stages a socket for ConnectProfile;
- org.bluez.Mock.DeliverConnection(service, reported device, fd) calls NewConnection at once;
- org.bluez.Mock.NewConnectionResults() lists the answers to those calls ("ok" or the error name);
- org.bluez.Mock.ConnectProfileCalls() counts the ConnectProfile calls;
- Device1.Connect and Disconnect change the Connected property, as BlueZ does, so that a client
  that comes later reads what an earlier one connected;
- org.bluez.Mock.Reset() puts the devices back as they were loaded and drops the staged sockets.
  The tests share one mock, so a test that reads the devices' state starts with this.
'''

import os

import dbus
import dbus.service

from dbusmock import mockobject
from dbusmock.templates import bluez5

BUS_NAME = bluez5.BUS_NAME
MAIN_OBJ = bluez5.MAIN_OBJ
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

MOCK_IFACE = bluez5.BLUEZ_MOCK_IFACE
DEVICE_IFACE = bluez5.DEVICE_IFACE
BATTERY_IFACE = 'org.bluez.Battery1'
PROFILE_IFACE = 'org.bluez.Profile1'

HEADPHONES = 'AC:80:0A:01:02:03'
MOUSE = 'F0:00:00:00:00:01'
MDR_SERVICE = '956c7b26-d49a-4ba8-b03f-b17d393cb6e2'


def install(obj, interface, name, in_sig, out_sig, function):
    '''Puts a method with access to its caller's bus name into the mock's method table.'''
    wrapped = dbus.service.method(interface, in_signature=in_sig, out_signature=out_sig,
                                  sender_keyword='sender')(function)
    obj.methods.setdefault(interface, {})[name] = (in_sig, out_sig, '', wrapped)


def register_profile(_manager, path, uuid, _options, sender=None):
    state['profiles'][str(uuid).lower()] = (str(sender), str(path))


def unregister_profile(_manager, path, sender=None):
    for uuid, (owner, where) in list(state['profiles'].items()):
        if owner == sender and where == str(path):
            del state['profiles'][uuid]


def new_connection(uuid, device_path, fd):
    '''Hands fd (which it closes) to the profile registered for uuid.'''
    owner, path = state['profiles'][uuid]
    bus = mockobject.objects['/'].connection
    profile = bus.get_object(owner, path, introspect=False)

    def done(*_):
        state['results'].append('ok')

    def failed(error):
        state['results'].append(error.get_dbus_name())

    profile.NewConnection(dbus.ObjectPath(device_path), dbus.types.UnixFd(fd), dbus.Dictionary({}, signature='sv'),
                          dbus_interface=PROFILE_IFACE, reply_handler=done, error_handler=failed)
    os.close(fd)


def connect_profile(device, uuid, sender=None):
    state['connect_profile_calls'] += 1
    staged = state['staged'].pop(device.path, None)
    if staged is not None:
        reported, fd = staged
        new_connection(str(uuid).lower(), reported, fd)


def set_connected(device, connected):
    if bool(device.props[DEVICE_IFACE]['Connected']) == connected:
        if connected:
            raise dbus.exceptions.DBusException('Already Connected', name='org.bluez.Error.AlreadyConnected')
        raise dbus.exceptions.DBusException('Not Connected', name='org.bluez.Error.NotConnected')
    device.UpdateProperties(DEVICE_IFACE, {'Connected': dbus.Boolean(connected)})


def connect(device, sender=None):
    set_connected(device, True)


def disconnect(device, sender=None):
    set_connected(device, False)


def reset(_mock, sender=None):
    for path, loaded in state['loaded'].items():
        device = mockobject.objects[path]
        changed = {name: value for name, value in loaded.items() if device.props[DEVICE_IFACE].get(name) != value}
        if changed:
            device.UpdateProperties(DEVICE_IFACE, changed)
    for _reported, fd in state['staged'].values():
        os.close(fd)
    state['staged'].clear()


def stage_connection(_mock, device_path, reported_path, fd, sender=None):
    state['staged'][str(device_path)] = (str(reported_path), fd.take())


def deliver_connection(_mock, uuid, reported_path, fd, sender=None):
    new_connection(str(uuid).lower(), str(reported_path), fd.take())


def connect_profile_calls(_mock, sender=None):
    return dbus.Int32(state['connect_profile_calls'])


def new_connection_results(_mock, sender=None):
    return dbus.Array(state['results'], signature='s')


state = {'profiles': {}, 'staged': {}, 'results': [], 'connect_profile_calls': 0, 'loaded': {}}


def add_device(mock, address, alias, props, battery=None):
    path = bluez5.AddDevice(mock, 'hci0', address, alias)
    device = mockobject.objects[path]
    for key, value in props.items():
        device.props[DEVICE_IFACE][key] = value
    if battery is not None:
        device.AddProperties(BATTERY_IFACE, {'Percentage': dbus.Byte(battery, variant_level=1)})
    install(device, DEVICE_IFACE, 'ConnectProfile', 's', '', connect_profile)
    install(device, DEVICE_IFACE, 'Connect', '', '', connect)
    install(device, DEVICE_IFACE, 'Disconnect', '', '', disconnect)
    state['loaded'][path] = dict(device.props[DEVICE_IFACE])
    return path


def load(mock, parameters):
    # The template's helpers find the main object in the table, which gets it only after load.
    mockobject.objects['/'] = mock
    bluez5.load(mock, parameters)
    manager = mockobject.objects['/org/bluez']
    install(manager, bluez5.PROFILE_MANAGER_IFACE, 'RegisterProfile', 'osa{sv}', '', register_profile)
    install(manager, bluez5.PROFILE_MANAGER_IFACE, 'UnregisterProfile', 'o', '', unregister_profile)
    install(mock, MOCK_IFACE, 'StageConnection', 'ssh', '', stage_connection)
    install(mock, MOCK_IFACE, 'DeliverConnection', 'ssh', '', deliver_connection)
    install(mock, MOCK_IFACE, 'NewConnectionResults', '', 'as', new_connection_results)
    install(mock, MOCK_IFACE, 'ConnectProfileCalls', '', 'i', connect_profile_calls)
    install(mock, MOCK_IFACE, 'Reset', '', '', reset)

    bluez5.AddAdapter(mock, 'hci0', 'zorvane-test')
    add_device(mock, HEADPHONES, 'WH-1000XM5', {
        'Paired': dbus.Boolean(True, variant_level=1),
        'Connected': dbus.Boolean(True, variant_level=1),
        'ServicesResolved': dbus.Boolean(True, variant_level=1),
        'Icon': dbus.String('audio-headphones', variant_level=1),
        'Class': dbus.UInt32(0x240404, variant_level=1),
        'Modalias': dbus.String('bluetooth:v054Cp0DF5d0100', variant_level=1),
        'UUIDs': dbus.Array(['0000110b-0000-1000-8000-00805f9b34fb', '0000110e-0000-1000-8000-00805f9b34fb',
                             '0000111e-0000-1000-8000-00805f9b34fb', MDR_SERVICE], signature='s', variant_level=1),
    }, battery=80)
    add_device(mock, MOUSE, 'MX Vertical', {
        'Paired': dbus.Boolean(True, variant_level=1),
        'Icon': dbus.String('input-mouse', variant_level=1),
        'Class': dbus.UInt32(0x002580, variant_level=1),
        'Modalias': dbus.String('usb:v046DpB020d0001', variant_level=1),
        'UUIDs': dbus.Array(['00001124-0000-1000-8000-00805f9b34fb'], signature='s', variant_level=1),
    }, battery=65)
    add_device(mock, '12:34:56:78:9A:BC', 'Stranger', {})
