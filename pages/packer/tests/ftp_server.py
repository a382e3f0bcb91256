#!/usr/bin/python3
# A small FTP server on 127.0.0.1 for the transfer tests: serves one folder to the panel's
# usual user, on a free port that it writes into a file once it listens.
#   ftp_server.py ROOT PORT_FILE WRITABLE(1|0) [MODE]
# MODE "short": every upload is answered 226 but only its first half is kept, as a server whose
# data connection was cut short; "nosize": the server does not know the SIZE command.
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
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


if mode == "nosize":
    Handler.proto_cmds = {name: value for name, value in FTPHandler.proto_cmds.items() if name != "SIZE"}


Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
