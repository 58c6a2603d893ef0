#!/usr/bin/env python3
"""Signs a file of the release package with the vendor's code-signing
certificate (a PKCS#12 file holding the certificate and its key), through
osslsigncode, and tells whom a certificate names as its publisher.

    code_signing.py sign --certificate vendor.p12 [--password-file FILE]
        --source <the source tree> [--time SECONDS] --input opakzb.dll --output signed/opakzb.dll

The certificate's password comes from --password-file, or else from the
environment variable OPAKZB_SIGNING_PASSWORD, and reaches osslsigncode and
openssl on their standard input: never on a command line, where any user of
the machine could read it, nor in the build's cache or its logs.

A signature holds the time of signing, which is the time of the source's last
commit (or --time), as the zip's entries are: the same source, certificate
and input sign to the same bytes. The file is signed again only when one of
those changed (OUTPUT.from records them). The input carries its header's checksum
already (link_for_old_windows()), which signing fills in, so that the signed
file with its signature removed is the input byte for byte.
"""

import argparse
import hashlib
import os
import subprocess
import sys

import release_package

PASSWORD_VARIABLE = "OPAKZB_SIGNING_PASSWORD"


def add_options(options):
    options.add_argument("--certificate", required=True, help="the PKCS#12 file of the certificate and its key")
    options.add_argument("--password-file", default="",
                         help="the file that holds the certificate's password; without it, $" + PASSWORD_VARIABLE)


def password(given):
    """The certificate's password as bytes, the line end after it dropped."""
    if given.password_file:
        try:
            with open(given.password_file, "rb") as f:
                text = f.read()
        except OSError as failure:
            raise SystemExit("code_signing.py: the password file cannot be read: %s" % failure.strerror)
    elif PASSWORD_VARIABLE in os.environ:
        text = os.environb[PASSWORD_VARIABLE.encode()]
    else:
        raise SystemExit("code_signing.py: the certificate's password is given neither by SIGNING_PASSWORD_FILE "
                         "nor by the environment variable " + PASSWORD_VARIABLE)
    # A file written on Windows ends its line with CR LF.
    for end in (b"\n", b"\r"):
        if text.endswith(end):
            text = text[:-len(end)]
    return text


def run(command, secret, what):
    done = subprocess.run(command, input=secret, capture_output=True, timeout=120)
    if done.returncode != 0:
        raise SystemExit("code_signing.py: %s failed:\n%s" % (what, (done.stdout + done.stderr).decode("utf-8", "replace")))
    return done.stdout


def publisher(given):
    """The name that Windows shows as the publisher of a file signed with the
    certificate: its subject's common name."""
    secret = password(given) + b"\n"
    reading = ["openssl", "pkcs12", "-in", given.certificate, "-nokeys", "-clcerts", "-passin", "stdin"]
    try:
        pem = run(reading, secret, "reading the certificate " + given.certificate)
    except SystemExit:
        # A file exported by older Windows is encrypted with RC2, which
        # OpenSSL 3 reads only through its legacy provider.
        pem = run(reading + ["-legacy"], secret, "reading the certificate " + given.certificate)
    subject = run(["openssl", "x509", "-noout", "-subject", "-nameopt", "utf8,sep_multiline,-esc_msb,sname"],
                  pem, "reading the certificate's subject").decode("utf-8")
    for line in subject.splitlines():
        line = line.strip()
        if line.startswith("CN="):
            return line[3:]
    raise SystemExit("code_signing.py: the certificate %s names no common name (CN) for its publisher"
                     % given.certificate)


def signed_from(given, seconds):
    """What the signed file is made from: the input, the time and the
    certificate, which give its bytes."""
    whole = hashlib.sha256()
    for path in (given.input, given.certificate):
        with open(path, "rb") as f:
            whole.update(hashlib.sha256(f.read()).digest())
    whole.update(str(seconds).encode())
    return whole.hexdigest()


def sign(given):
    seconds = release_package.package_seconds(given.source, given.time)
    # Checked on every build, signed only when what it is made from changed,
    # so that a build with nothing to sign needs no password.
    source_record = given.output + ".from"
    made_from = signed_from(given, seconds)
    try:
        with open(source_record) as f:
            if f.read() == made_from and os.path.isfile(given.output):
                return
    except OSError:
        pass
    temporary = given.output + ".part"
    try:
        os.remove(temporary)
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(given.output)), exist_ok=True)
    # -readpass reads the file that it is given; standard input is that file.
    run(["osslsigncode", "sign", "-pkcs12", given.certificate, "-readpass", "/dev/stdin", "-h", "sha256",
         "-time", str(seconds), "-in", given.input, "-out", temporary],
        password(given), "signing " + given.input)
    try:
        with open(given.output, "rb") as old, open(temporary, "rb") as new:
            same = old.read() == new.read()
    except OSError:
        same = False
    if same:
        os.remove(temporary)
    else:
        os.replace(temporary, given.output)
    with open(source_record, "w") as f:
        f.write(made_from)


def main():
    options = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    commands = options.add_subparsers(dest="command", required=True)
    signing = commands.add_parser("sign")
    add_options(signing)
    for name in ("source", "input", "output"):
        signing.add_argument("--" + name, required=True)
    signing.add_argument("--time", help="empty for the last commit's time")
    given = options.parse_args()
    sign(given)
    return 0


if __name__ == "__main__":
    sys.exit(main())
