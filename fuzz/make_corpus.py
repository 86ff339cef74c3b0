#!/usr/bin/env python3
"""Writes the hand-made seed documents of fuzz/corpus/. In the texts below
"{" stands for 0xAE and "}" for 0xAF. Run from any directory; the examples
(examples/*.xyw) are copied in too."""
import glob
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

SEEDS = {
    "prose": "Dear Sir,\r\nThank you for your letter.\r\nYours\tfaithfully~\r\n\x1a",
    "modes": "{MDBO}bold{MDNM} {MDIT}italic{MDUL}under{MDDN}down{MDNM} {MD}x{MDBOLD}y",
    "fonts": "{UF2}{SZ12PT}{FG255,0,0}{BG0,0,255}red{FG1,2}{SZ}{SZ3XX}",
    "margins": "{LM1IN}{RM1.5IN}{OF0.5IN,0.25IN}{IP-0.5IN,1IN}indented\r\n{IP}{LM}{IP,2}x",
    "spacing": "{AL1}{LL6.5IN,2}{LS1.5}{EL2}{FL}{FR}{FC}{JU}{NJ}spacing\r\n{LS3}{LSx}",
    "tabs": "{TS1IN,2INR,3INC,4IND}a\tb\tc\r\n{TR}{TS0}{TS1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22}x",
    "page": "{PW8.5IN}{PL11IN}{TP1IN,2}{BT1IN,1}{FD0.5IN}{SP3}{PN}{FP}{PG}{PB}{REP}{UP}text\r\nmore\r\n",
    "headers": "{RHA1;Header text {MDBO}bold{MDNM}}{RFE2;Footer}{RH0;x}body\r\n",
    "notes": "text{FN1 a note {MDBO}bold{MDNM} here}more{FN2 second}x{FN3}{FN}\r\n",
    "noteformat": "{FM1LM1IN,SZ8,IP0,TS1IN}{FM2UF3,SZ9}{FN1 formatted}\r\n",
    "styles": "{SSBody,LM1IN,MDBO,SZ12}{SSHead,IP0,FC}{USBody}x{USHead}y{US+1}{US-1}{PS}{NS}{USNone}\r\n",
    "outline": "{SS#0,LM0}{SS#1,LM1IN,C8}{SS#2,C9}{C14}{US#1}one\r\n{US#2}two\r\n{DC1,2}",
    "counters": "{C1}{C2}{C12}{DC1}{C1,A}item\r\n{C}{C0}",
    "date": "{DA}{DA1}{DA2,3}today\r\n",
    "columns": "{CT0.25IN,3IN,3IN}left{CO2}right{EC}{CT0,2IN/Body,2IN}{CO}{CT0,1IN,,2IN}{CT0,2IN/}x",
    "tables": "{GU0.1IN,2}{ET1,2}{EE1,2}{UB1}{BO1,2,3}{BC}{SN1,2,3}{CT0,1IN,1IN}a{CO2}b{EC}",
    "graphics": "{IGpicture.pcx,2INx3IN}{IGx.bmp,1x}{IGnone}after\r\n",
    "units": "{UVCM}{LM2}{UVMM}{LM20}{UVPT}{UH1}{RT1}{SF1,2}{GB1}{GS1}{TM1}{UVXX}x",
    "allunits": "{LM1CI}{LM1CM}{LM1DD}{LM1DI}{LM1IN}{LM1LI}{LM1MM}{LM1PI}{LM1PT}{LM1TW}{LM1in}x",
    "nesting": "{{{MDBO}}}after{{}stray}}text{\ttab span\t}{LM10;RM70}{IP1,LM5}",
    "named_bytes": "\xff2E\xff9C\xffAE\xffAF\xff1A\xff0D\xff7E\xffC4\xffFE\xff20\xff7F end",
    "content_first": "{SZ24PT}\x8e{FC}{DA}{SZ8PT}{PN}{FP}{LM1IN}{FN1 n}{C1}{IGp.pcx,1,A 1x1}"
                     "{SZ9PT}\xfe\x27\x00{FL}\xff41{RM7IN}{RHA1;h}x\r\n",
    "escapes": "caf\x82 \xe9t\xe9 \xfe\x01\x02 \xff41\xff4 \xc4\xcd\xba \x80\x9b\x9c\xab\xac\xe0\xe3 \xf8\x1f\x01\x02\x7f",
    "unknown": "{ZZ}{QQQ,MDBO}{ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF}{1}{,}{;}{=}{MD=BO}x",
    "unclosed_fn": "text{FN1 this note never ends {MDBO} and so on",
    "unclosed_args": "text{LM1IN",
    "eof_in_args": "text{LM1IN\x1amore",
    "ss_cut": "{SSname,LM1IN,MDBO",
    "crlf": "a\r\nb\rc\nd\n\ne\r\r\nf",
    "empty": "",
}


def raw(text):
    return text.replace("{", "\xae").replace("}", "\xaf").encode("latin-1")


def main():
    os.makedirs(CORPUS, exist_ok=True)
    for name, text in SEEDS.items():
        with open(os.path.join(CORPUS, name + ".xyw"), "wb") as f:
            f.write(raw(text))
    # Some seeds again behind the fault-injection prefixes of reader_fuzz.
    for name, prefix in (("modes", b"\xf1\x02"), ("notes", b"\xf1\x05"),
                         ("styles", b"\xf3\x08\x00"), ("headers", b"\xf2\x01")):
        with open(os.path.join(CORPUS, "fault_" + name + ".xyw"), "wb") as f:
            f.write(prefix + raw(SEEDS[name]))
    for example in glob.glob(os.path.join(HERE, "..", "examples", "*.xyw")):
        shutil.copy(example, os.path.join(CORPUS, "example_" + os.path.basename(example)))


if __name__ == "__main__":
    main()
