"""A stand-in for a copy of the program on its way out, for cli_e2e.sh: it holds the session's
lock in the runtime folder given and keeps the hand-over socket open, but refuses each hand-over
(accepted and closed unanswered, as a copy whose loop has ended refuses what waits on its
socket). After REFUSALS of them it removes the socket, holds the lock a moment longer, as the
copy does while its platform goes, and ends; with REFUSALS 0 it refuses until it is killed.
Each refusal is printed as a line, "refused".

  ending_copy.py RUNTIME_FOLDER REFUSALS
"""

import fcntl
import os
import socket
import sys
import time

folder, refusals = sys.argv[1], int(sys.argv[2])
lock = open(os.path.join(folder, "tavorix.lock"), "a")
fcntl.flock(lock, fcntl.LOCK_EX)
path = os.path.join(folder, "tavorix.socket")
listening = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listening.bind(path)
listening.listen(8)
print("holding", flush=True)
refused = 0
while refusals == 0 or refused < refusals:
    peer, _ = listening.accept()
    peer.close()
    refused += 1
    print("refused", flush=True)
os.unlink(path)
listening.close()
time.sleep(0.5)
