# shellcheck shell=bash
# Sourced, from the repository's root, by scripts/run and scripts/picture: the
# sample site for a run of the program in a scratch folder.

# start_sample_site NAME: makes a scratch folder ($sample_scratch, named after
# NAME), starts build/bin/velkaro-sample-site on 127.0.0.1 serving
# tests/fixtures/sample-site, waits at most 10 s for the address it prints
# ($sample_site_address), and writes the site's settings file "Info.ini" with
# that address into the scratch folder. When the script ends, however it ends,
# the site stops and the scratch folder goes. A site that does not start ends
# the script with a message and status 1.
start_sample_site() {
  sample_scratch=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-$1.XXXXXX")
  trap stop_sample_site EXIT
  trap 'exit 130' INT TERM
  build/bin/velkaro-sample-site tests/fixtures/sample-site >"$sample_scratch/site-address" &
  sample_site_pid=$!
  for _ in $(seq 200); do
    # The address is whole once its line has ended.
    [ "$(wc -l <"$sample_scratch/site-address")" -ge 1 ] && break
    kill -0 "$sample_site_pid" 2>/dev/null || break
    sleep 0.05
  done
  sample_site_address=$(head -n 1 "$sample_scratch/site-address")
  if [ -z "$sample_site_address" ]; then
    echo "The sample site did not start." >&2
    exit 1
  fi
  sed "s|@ADDRESS@|$sample_site_address|g" tests/fixtures/sample-site/Info.ini \
    >"$sample_scratch/Info.ini"
}

stop_sample_site() {
  if [ -n "${sample_site_pid:-}" ]; then kill "$sample_site_pid" 2>/dev/null || true; fi
  if [ -n "${sample_scratch:-}" ]; then rm -rf "$sample_scratch"; fi
}
