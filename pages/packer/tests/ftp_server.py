#!/usr/bin/python3
# A small FTP server on 127.0.0.1 for the transfer tests: serves one folder to the panel's
# usual user, on a free port that it writes into a file once it listens.
#   ftp_server.py ROOT PORT_FILE WRITABLE(1|0) [MODE]
# MODE "short": every upload is answered 226 but only its first half is kept, as a server whose
# data connection was cut short; "nosize": the server does not know the SIZE command; "cut": the
# server resets the data connection of an upload after its first 64 KiB and answers 226, as a
# panel that counts a closed connection as a complete file.
import logging
import os
import socket
import struct
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

root, port_file, writable = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
mode = sys.argv[4] if len(sys.argv) > 4 else ""
logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user("vumq", "quorvatme72kz", root, perm="elradfmwMT" if writable else "elr")


class Handler(FTPHandler):
    def on_file_received(self, file):
        if mode == "short":
            os.truncate(file, os.path.getsize(file) // 2)


class CuttingDTPHandler(DTPHandler):
    def handle_read(self):
        DTPHandler.handle_read(self)
        if self.receive and not self._closed and self.get_transmitted_bytes() >= 65536:
            # A reset, not a close: the client's next write fails at once.
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.handle_close()

    handle_read_event = handle_read


if mode == "cut":
    Handler.dtp_handler = CuttingDTPHandler

if mode == "nosize":
    Handler.proto_cmds = {name: value for name, value in FTPHandler.proto_cmds.items() if name != "SIZE"}


Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
