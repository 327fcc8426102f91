#!/usr/bin/env python3
"""Serves the built web page (build-web/page) over loopback as a web host would: each file sent
gzipped when the browser takes gzip and a precompressed copy (FILE.gz, made by web-build.sh) is
there, with Content-Encoding and Vary; every answer carries an ETag and Cache-Control: no-cache,
so the browser and the page's service worker keep their copies and ask again with
If-None-Match, which an unchanged file answers with 304 Not Modified and no body.

usage: web-serve.py [--port N] [--dir DIR]
"""
import argparse
import email.utils
import http.server
import mimetypes
import os
import sys

TYPES = {'.wasm': 'application/wasm', '.data': 'application/octet-stream', '.js': 'text/javascript',
         '.webmanifest': 'application/manifest+json', '.ttf': 'font/ttf', '.html': 'text/html; charset=utf-8'}


class PageHandler(http.server.BaseHTTPRequestHandler):
    root = '.'

    def log_message(self, format, *args):  # quiet: the tests print what matters
        pass

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        if path.endswith('/'):
            path += 'index.html'
        name = os.path.normpath(path.lstrip('/'))
        if name.startswith('..') or os.path.isabs(name):
            self.send_error(404)
            return
        plain = os.path.join(self.root, name)
        if not os.path.isfile(plain):
            self.send_error(404)
            return
        gzipped = plain + '.gz'
        use_gzip = 'gzip' in self.headers.get('Accept-Encoding', '') and os.path.isfile(gzipped)
        served = gzipped if use_gzip else plain
        stat = os.stat(served)
        etag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, '-gz' if use_gzip else '')
        self.send_response(304 if self.headers.get('If-None-Match') == etag else 200)
        ext = os.path.splitext(name)[1]
        self.send_header('Content-Type', TYPES.get(ext) or mimetypes.guess_type(name)[0] or 'application/octet-stream')
        if use_gzip:
            self.send_header('Content-Encoding', 'gzip')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('ETag', etag)
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        if self.headers.get('If-None-Match') == etag:
            self.end_headers()
            return
        self.send_header('Content-Length', str(stat.st_size))
        self.end_headers()
        if body:
            with open(served, 'rb') as f:
                self.wfile.write(f.read())


def main():
    parser = argparse.ArgumentParser(description='Serve the built web page over loopback.')
    parser.add_argument('--port', type=int, default=8640)
    parser.add_argument('--dir', default='build-web/page')
    args = parser.parse_args()
    PageHandler.root = args.dir
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), PageHandler)
    print('Burrowfig in the browser: http://127.0.0.1:%d/' % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        return 0
    return 0


if __name__ == '__main__':
    sys.exit(main())
