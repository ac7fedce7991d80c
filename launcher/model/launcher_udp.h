/* Netplay UDP ports: probing a port by binding a throw-away datagram socket
   to every IPv4 interface, the free host and guest ports, and the port of an
   endpoint text ("host:port"). Nothing is ever sent. */
#ifndef LAUNCHER_MODEL_LAUNCHER_UDP_H
#define LAUNCHER_MODEL_LAUNCHER_UDP_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 on the first call (the socket layer needs no start-up here), then 1. */
int rez_net_startup(void);
int launcher_udp_port_available(int port);
int launcher_udp_find_free_port(int start, int count);
/* 0 with "0.0.0.0:PORT" for the first free port of 7778..7809, else -1. */
int launcher_udp_prepare_guest_bind(char* text, size_t size);
int launcher_endpoint_port(const char* endpoint);
/* 0 with the text rewritten to host:port, else -1 and the text unchanged. */
int launcher_endpoint_set_port(char* endpoint, size_t size, int port);

#ifdef __cplusplus
}
#endif

#endif
