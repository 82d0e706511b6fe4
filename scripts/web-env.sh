# Sourced by the web scripts: what Debian's emcc needs from the environment.
# emcc runs its JavaScript tools with the machine's Node. Debian's Node finds the packaged
# modules they need (acorn, from node-acorn) by itself; another Node (NodeSource's, say) is
# told where they are. Node 20's built-in fetch breaks emscripten 3.1.6's tools.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export NODE_OPTIONS="${NODE_OPTIONS:+$NODE_OPTIONS }--no-experimental-fetch"
# The system library cache in Debian's package is complete and read-only.
export EM_FROZEN_CACHE=1
