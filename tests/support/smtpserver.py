#!/usr/bin/python3
"""A real SMTP server for the tests, on aiosmtpd: 127.0.0.1 at the given port, STARTTLS with the
given certificate and key, AUTH LOGIN of the one given user name and password, offered and taken
only after the upgrade, and every message it accepts stored in the given folder as messageN.eml
(the message as received, its dot-stuffing undone) beside messageN.envelope (the MAIL FROM and
RCPT TO addresses, a line each). Prints "ready" once it listens and "stored NAME" for each
message; ends when its standard input closes.

usage: smtpserver.py PORT FOLDER CERT KEY USER PASSWORD"""
import os
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

port, folder, cert, key, user, password = sys.argv[1:7]
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)


class Store:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        Store.count += 1
        name = os.path.join(folder, "message%d" % Store.count)
        with open(name + ".envelope", "w", encoding="utf-8") as f:
            f.write(envelope.mail_from + "\n" + "\n".join(envelope.rcpt_tos) + "\n")
        with open(name + ".part", "wb") as f:
            f.write(envelope.original_content)
        os.rename(name + ".part", name + ".eml")
        print("stored", name + ".eml", flush=True)
        return "250 Message accepted"


def authenticate(server, session, envelope, mechanism, auth_data):
    accepted = (mechanism == "LOGIN" and isinstance(auth_data, LoginPassword)
                and auth_data.login == user.encode() and auth_data.password == password.encode())
    return AuthResult(success=accepted)


controller = Controller(Store(), hostname="127.0.0.1", port=int(port), server_hostname="smtp.test",
                        tls_context=context, require_starttls=True, auth_required=True,
                        auth_require_tls=True, authenticator=authenticate)
controller.start()
print("ready", flush=True)
sys.stdin.read()
controller.stop()
