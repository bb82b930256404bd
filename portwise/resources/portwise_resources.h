/*
 * Resource identifiers of Portwise, shared by the .rc scripts and the code.
 * Plain #defines only, so that windres can read this file as well.
 */
#ifndef PORTWISE_RESOURCES_H
#define PORTWISE_RESOURCES_H

/* Dialogs */
#define IDD_CONNECTION_TYPE       101
#define IDD_PORT_SELECTION        102
#define IDD_USB_WAIT              103

/* Controls */
#define IDC_CONNECTION_USB        1000
#define IDC_CONNECTION_TCPIP      1001
#define IDC_PORT_EXISTING         1002
#define IDC_PORT_NEW              1003
#define IDC_PORT_LIST             1004
#define IDC_PORT_DEFAULT_PRINTER  1005
#define IDC_PORT_PROMPT           1006
#define IDC_PORT_FRAME            1007
#define IDC_WAIT_MESSAGE          1008

/* Strings, in each of the 33 languages */
#define IDS_USB                   1
#define IDS_TCPIP                 2
#define IDS_SELECT_SETTING        3
#define IDS_SELECT_PORT           4
#define IDS_SET_DEFAULT_PRINTER   5
#define IDS_OTHER_PORT            6
#define IDS_CREATE_PORT           7
#define IDS_OK                    8
#define IDS_CANCEL                9
#define IDS_CONNECT_USB_PRINTER   10
/* Accessible names, in a string block of their own (16 to 31) */
#define IDS_EXISTING_PORT         16  /* the port list's */

#endif /* PORTWISE_RESOURCES_H */
