#!/usr/bin/env python3
"""Builds the release package signed, with a throwaway certificate authority
and code-signing certificate made here with openssl, in a build tree of its
own with the other settings of the build under test, and holds it to what a
signed package must be:

    check_signing.py --cmake cmake --source <source tree> --build <build under test>
        --work <scratch folder> --zip opakzb-<version>.zip --name opakzb-<version>
        --build-type Release --wine-prefix <prefix> --version <x.y.z> --support-text <SUPPORT_TEXT>
        --llvm-bin <the folder of llvm-readobj and llvm-objdump>
        [--setting NAME=VALUE]...

- the release target builds it, which runs the signed sprawdz.exe on its own
  package and fails unless it passes;
- opakzb.dll and sprawdz.exe verify with osslsigncode against this CA alone,
  and meet every rule of the built-file check as linked files do;
- their signatures removed, the DLL is the unsigned build's DLL byte for
  byte, and sprawdz.exe the signed tree's own link of it;
- the package passes check_package.py as a signed one (SHA256SUMS holds the
  signed files), and CZYTAJ.txt and the guide's page name the certificate's
  publisher and no longer say that the program is unsigned;
- the password, given in the environment, stands in no file of the tree;
  given in a file, it signs as well.
"""

import argparse
import html
import os
import re
import shutil
import subprocess
import sys
import zipfile

from second_build import configure, run, settings_option

PASSWORD = "Hasło próbne 7;x\"y"
PUBLISHER = "Wydawca Próbny Łódź"
PASSWORD_VARIABLE = "OPAKZB_SIGNING_PASSWORD"


def openssl(work, *arguments):
    run(["openssl"] + list(arguments), os.path.join(work, "openssl.log"), 60)


def make_certificates(work):
    """A CA, and a code-signing certificate that it issued, in PKCS#12 with
    PASSWORD; the CA's certificate file."""
    ca_key, ca, key, request = (os.path.join(work, name) for name in ("ca.key", "ca.pem", "sign.key", "sign.csr"))
    certificate, p12 = os.path.join(work, "sign.pem"), os.path.join(work, "sign.p12")
    extensions, password_file = os.path.join(work, "sign.ext"), os.path.join(work, "password.txt")
    openssl(work, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca, "-days", "30",
            "-subj", "/CN=CA próbne", "-utf8", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl(work, "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request,
            "-subj", "/CN=%s/O=Firma próbna" % PUBLISHER, "-utf8")
    with open(extensions, "w") as f:
        f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n")
    openssl(work, "x509", "-req", "-in", request, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
            "-out", certificate, "-days", "30", "-extfile", extensions)
    with open(password_file, "w", encoding="utf-8") as f:
        f.write(PASSWORD + "\n")
    openssl(work, "pkcs12", "-export", "-inkey", key, "-in", certificate, "-out", p12,
            "-passout", "file:" + password_file)
    return ca, p12, password_file


def osslsigncode(work, *arguments):
    done = subprocess.run(["osslsigncode"] + list(arguments), stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=60, cwd=work)
    return done.returncode, done.stdout + done.stderr


def main():
    options = argparse.ArgumentParser()
    for option in ("cmake", "source", "build", "work", "zip", "name", "build-type", "wine-prefix", "version",
                   "support-text", "llvm-bin"):
        options.add_argument("--" + option, required=True)
    settings_option(options)
    given = options.parse_args()
    work = os.path.realpath(given.work)
    tree, unpacked = os.path.join(work, "signed-build"), os.path.join(work, "unpacked")
    log = os.path.join(work, "build.log")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(unpacked)
    ca, p12, password_file = make_certificates(work)

    failures = []
    # The build under test's own settings, less its own signing.
    settings = [setting for setting in given.setting if not setting.startswith("SIGNING_")]
    settings += ["SIGNING_CERTIFICATE=" + p12, "SIGNING_PASSWORD_FILE="]
    environment = dict(os.environ, **{PASSWORD_VARIABLE: PASSWORD})
    run(configure(given.cmake, given.source, tree, given.build_type, given.wine_prefix, settings), log, 240,
        environment)
    run([given.cmake, "--build", tree, "--target", "release"], log, 400, environment)

    with zipfile.ZipFile(os.path.join(tree, given.zip)) as package:
        package.extractall(unpacked)
    folder = os.path.join(unpacked, given.name)
    unsigned = {"opakzb.dll": os.path.join(given.build, "opakzb.dll"), "sprawdz.exe": os.path.join(tree, "sprawdz.exe")}
    for name, original in unsigned.items():
        signed = os.path.join(folder, name)
        status, said = osslsigncode(work, "verify", "-CAfile", ca, "-in", signed)
        if status != 0 or "Signature verification: ok" not in said:
            failures.append("%s does not verify against the test's CA:\n%s" % (name, said))
        stripped = os.path.join(work, name + ".unsigned")
        status, said = osslsigncode(work, "remove-signature", "-in", signed, "-out", stripped)
        if status != 0:
            failures.append("the signature of %s cannot be removed:\n%s" % (name, said))
            continue
        with open(stripped, "rb") as a, open(original, "rb") as b:
            if a.read() != b.read():
                failures.append("%s without its signature differs from %s" % (name, original))
    # Every rule of the oldest systems' loaders holds for the signed files
    # as for those linked.
    rules = subprocess.run(
        [sys.executable, os.path.join(given.source, "tests", "built_file", "check_binary_platform.py"),
         "--readobj", os.path.join(given.llvm_bin, "llvm-readobj"),
         "--objdump", os.path.join(given.llvm_bin, "llvm-objdump"), "--work", os.path.join(work, "platform"),
         "%s|%s" % (os.path.join(folder, "opakzb.dll"), os.path.join(tree, "opakzb.map")),
         "%s|%s" % (os.path.join(folder, "sprawdz.exe"), os.path.join(tree, "check", "sprawdz.map"))],
        stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    if rules.returncode != 0:
        failures.append("the signed files break a rule of the built-file check:\n"
                        + "\n".join(line for line in (rules.stdout + rules.stderr).splitlines()
                                     if "passed:" not in line))
    # Another CA does not vouch for it: the verification above is the
    # signature's, not osslsigncode's leniency.
    status, said = osslsigncode(work, "verify", "-CAfile", os.path.join(work, "sign.pem"), "-in",
                                os.path.join(folder, "opakzb.dll"))
    if status == 0:
        failures.append("opakzb.dll verifies against a certificate that is no CA of it:\n" + said)

    # The package's own test, as for the unsigned one, SHA256SUMS of the
    # signed files among it.
    checked = subprocess.run(
        [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_package.py"),
         "--zip", os.path.join(tree, given.zip), "--unpacked", unpacked, "--name", given.name,
         "--dll", os.path.join(tree, "package", "opakzb.dll"),
         "--check-program", os.path.join(tree, "package", "sprawdz.exe"),
         "--notepad-text", os.path.join(given.source, "docs", "CZYTAJ.txt"),
         "--guide", os.path.join(given.source, "docs", "instrukcja.md"),
         "--check-texts", os.path.join(tree, "generated", "check", "check_texts.h"), "--version", given.version,
         "--support-text=" + given.support_text, "--signed"],
        stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    if checked.returncode != 0:
        failures.append("the signed package fails check_package.py:\n" + checked.stdout + checked.stderr)
    with open(os.path.join(folder, "CZYTAJ.txt"), "rb") as f:
        notepad = " ".join(f.read().decode("cp1250").split())
    with open(os.path.join(folder, "instrukcja.html"), "rb") as f:
        page = f.read().decode("utf-8-sig")
    page = " ".join(html.unescape(re.sub(r"<[^>]*>", "", page[page.find("<body>"):])).split())
    for name, text, named in (("CZYTAJ.txt", notepad, "podpis cyfrowy wydawcy: %s Okna" % PUBLISHER),
                              ("instrukcja.html", page, "podpis cyfrowy wydawcy „%s”" % PUBLISHER)):
        if named not in text:
            failures.append("%s does not name the publisher %s" % (name, PUBLISHER))
        if "nie ma podpisu cyfrowego" in text:
            failures.append("%s of a signed package says that the program is unsigned" % name)

    secret = PASSWORD.encode("utf-8")
    for place, _, names in os.walk(tree):
        for name in names:
            path = os.path.join(place, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    if secret in f.read():
                        failures.append("the password stands in " + path)

    # The password from a file, as the setting SIGNING_PASSWORD_FILE gives it.
    from_file = os.path.join(work, "from_file.dll")
    without_password = dict(os.environ)
    without_password.pop(PASSWORD_VARIABLE, None)
    run([sys.executable, os.path.join(given.source, "generators", "code_signing.py"), "sign",
         "--certificate", p12, "--password-file", password_file, "--source", given.source,
         "--input", unsigned["opakzb.dll"], "--output", from_file], log, 60, without_password)
    status, said = osslsigncode(work, "verify", "-CAfile", ca, "-in", from_file)
    if status != 0:
        failures.append("signed with the password from a file, opakzb.dll does not verify:\n" + said)

    for text in failures:
        print("FAILED: " + text)
    if failures:
        return 1
    print("%s signed in %s: opakzb.dll and sprawdz.exe verify, without their signatures they are the unsigned "
          "bytes, the package passes its own check" % (given.zip, tree))
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
