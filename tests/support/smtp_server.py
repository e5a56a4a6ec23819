#!/usr/bin/python3
"""A mail server for the mail tests: SMTP on a free loopback port with
STARTTLS required (the certificate and key given) and a login required.

Every accepted message is written to OUT as N.eml (the raw text) and N.json
(what a mail reader makes of it: envelope, decoded subject, body text,
attachments saved as N_att<i> with their decoded names). A recipient whose
address starts with "reject" is refused with 550. The port is printed on the
first line of standard output; the server stops when standard input closes.
"""

import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--port", type=int, default=0)
    args = ap.parse_args()

    counter = {"n": 0}

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address.lower().startswith("reject"):
                return "550 5.1.1 <%s>: Recipient address rejected" % address
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            counter["n"] += 1
            n = counter["n"]
            raw = envelope.original_content or envelope.content
            if isinstance(raw, str):
                raw = raw.encode("utf-8")
            msg = email.message_from_bytes(raw, policy=email.policy.default)
            body = ""
            part = msg.get_body(preferencelist=("html", "plain"))
            if part is not None:
                body = part.get_content()
            attachments = []
            for i, a in enumerate(msg.iter_attachments()):
                path = os.path.join(args.out, "%d_att%d" % (n, i))
                with open(path, "wb") as f:
                    f.write(a.get_payload(decode=True))
                attachments.append({"filename": a.get_filename(), "file": path,
                                    "content_type": a.get_content_type()})
            info = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "from": str(msg["from"]),
                "to": str(msg["to"]),
                "subject": str(msg["subject"]),
                "body": body,
                "body_type": part.get_content_type() if part is not None else "",
                "attachments": attachments,
                "tls": session.ssl is not None,
                "authenticated": bool(session.authenticated),
                "login": session.auth_data.decode("utf-8") if isinstance(session.auth_data, bytes) else "",
            }
            with open(os.path.join(args.out, "%d.eml" % n), "wb") as f:
                f.write(raw)
            # The .json last, renamed into place: a reader sees whole messages.
            tmp = os.path.join(args.out, "%d.json.tmp" % n)
            with open(tmp, "w", encoding="utf-8") as f:
                json.dump(info, f, ensure_ascii=False)
            os.rename(tmp, os.path.join(args.out, "%d.json" % n))
            return "250 2.0.0 Message accepted for delivery"

    def authenticator(server, session, envelope, mechanism, auth_data):
        # Every login attempt leaves a line, so that a test can prove none came.
        with open(os.path.join(args.out, "auth.log"), "a") as log:
            log.write(mechanism + "\n")
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == args.user.encode("utf-8")
              and auth_data.password == args.password.encode("utf-8"))
        # handled=False: a refusal gets the standard 535 reply.
        return AuthResult(success=ok, handled=False, auth_data=auth_data.login if ok else None)

    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(args.cert, args.key)

    async def run():
        loop = asyncio.get_running_loop()
        server = await loop.create_server(
            lambda: SMTP(Handler(), hostname="localhost", tls_context=ctx, require_starttls=True,
                         authenticator=authenticator, auth_required=True, auth_require_tls=True),
            "127.0.0.1", args.port)
        print(server.sockets[0].getsockname()[1], flush=True)
        stop = loop.create_future()
        loop.add_reader(sys.stdin.fileno(), lambda: stop.done() or (not sys.stdin.buffer.read1(4096) and stop.set_result(None)))
        await stop
        server.close()

    asyncio.run(run())


if __name__ == "__main__":
    main()
