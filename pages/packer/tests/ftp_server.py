#!/usr/bin/python3
# A small FTP server on 127.0.0.1 for the transfer tests: serves one folder to the panel's
# usual user, on a free port that it writes into a file once it listens.
#   ftp_server.py ROOT PORT_FILE WRITABLE(1|0)
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, port_file, writable = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user("vumq", "quorvatme72kz", root, perm="elradfmwMT" if writable else "elr")


class Handler(FTPHandler):
    pass


Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
