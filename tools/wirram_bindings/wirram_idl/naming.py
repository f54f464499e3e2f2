"""Message names and IPC hashes of interface methods.

This module is the only place that knows the scheme. Both identifiers are
32-bit values derived from the method's full name
("<module>.<Interface>.<Method>", for example
"zell.wirram.CompositorFrameSink.SubmitCompositorFrameSync"):

    message_name(full) = first 4 bytes, little-endian, of
                         SHA-256(MESSAGE_NAME_SALT + full)
    ipc_hash(full)     = first 4 bytes, little-endian, of
                         SHA-256(IPC_HASH_SALT + full)

with the salts below. Interfaces that use ordinal message names ([Stable]
interfaces) take the method's ordinal as message name instead; the IPC hash
is derived the same way for every method. Within one interface all message
names must differ, and so must all IPC hashes; a collision is a compile
error that asks for a method to be renamed.
"""

import hashlib

MESSAGE_NAME_SALT = "wirram/message-name/1:"
IPC_HASH_SALT = "wirram/ipc-hash/1:"


def _derive(salt, full_name):
    digest = hashlib.sha256((salt + full_name).encode("utf-8")).digest()
    return int.from_bytes(digest[:4], "little")


def message_name(full_name):
    return _derive(MESSAGE_NAME_SALT, full_name)


def ipc_hash(full_name):
    return _derive(IPC_HASH_SALT, full_name)


def assign(interface, sink, derive_name=message_name, derive_hash=ipc_hash):
    """Sets message_name and ipc_hash of every method; reports collisions."""
    names = {}
    hashes = {}
    for m in interface.methods:
        if interface.ordinal_message_names:
            m.message_name = m.ordinal
        else:
            m.message_name = derive_name(m.full_name)
        m.ipc_hash = derive_hash(m.full_name)
        other = names.get(m.message_name)
        if other is not None and not interface.ordinal_message_names:
            sink.error(m.loc, "message name 0x%08x of method '%s' collides "
                       "with method '%s' of interface '%s'; rename one of them"
                       % (m.message_name, m.name, other.name, interface.name))
        names.setdefault(m.message_name, m)
        other = hashes.get(m.ipc_hash)
        if other is not None:
            sink.error(m.loc, "IPC hash 0x%08x of method '%s' collides with "
                       "method '%s' of interface '%s'; rename one of them"
                       % (m.ipc_hash, m.name, other.name, interface.name))
        hashes.setdefault(m.ipc_hash, m)
