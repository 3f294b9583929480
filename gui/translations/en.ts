<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Exit">
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message id="Not-localized-application-name">
        <source>Orvane Mivo %1</source>
        <translation>Orvane Mivo %1</translation>
    </message>
    <message id="Not-localized-organization-name">
        <source>Orvane</source>
        <translation>Orvane</translation>
    </message>
    <message id="Task not started reason (two)">
        <source>%1 did not start: %2</source>
        <translation>%1 did not start: %2</translation>
    </message>
    <message id="app info-The application is currently unavailable.">
        <source>The application is currently unavailable.</source>
        <translation>The application is currently unavailable.</translation>
    </message>
    <message id="app info-You do not have access to the application functionality.">
        <source>You do not have access to the application functionality.</source>
        <translation>You do not have access to the application functionality.</translation>
    </message>
    <message id="appInfo-file interceptor configuring error">
        <source>file interceptor configuring error</source>
        <translation>file interceptor configuring error</translation>
    </message>
    <message id="appInfo-file interceptor driver error">
        <source>file interceptor driver error</source>
        <translation>file interceptor driver error</translation>
    </message>
    <message id="appInfo-internal issue">
        <source>internal issue</source>
        <translation>internal issue</translation>
    </message>
    <message id="appInfo-network interceptor driver error">
        <source>network interceptor driver error</source>
        <translation>network interceptor driver error</translation>
    </message>
    <message id="appInfo-network services error">
        <source>network services error</source>
        <translation>network services error</translation>
    </message>
    <message id="button-Reports">
        <source>Reports</source>
        <translation>Reports</translation>
    </message>
    <message id="button-Settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="button-Storage">
        <source>Storage</source>
        <translation>Storage</translation>
    </message>
    <message id="button-Support">
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message id="datetime-format-second">
        <source>%m/%d/%Y %I:%M:%S %p</source>
        <translation>%m/%d/%Y %I:%M:%S %p</translation>
    </message>
    <message id="info tab-Scan">
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message id="info tab-Update">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="localized-application-name">
        <source>Orvane Mivo %1</source>
        <translation>Orvane Mivo %1</translation>
    </message>
    <message id="popup-Custom scan completed">
        <source>Custom scan completed</source>
        <translation>Custom scan completed</translation>
    </message>
    <message id="popup-Failed to start task">
        <source>Failed to start task</source>
        <translation>Failed to start task</translation>
    </message>
    <message id="popup-No threats found.">
        <source>No threats found.</source>
        <translation>No threats found.</translation>
    </message>
    <message id="popup-Open reports">
        <source>Open reports</source>
        <translation>Open reports</translation>
    </message>
    <message id="popup-Open task reports">
        <source>Open task reports</source>
        <translation>Open task reports</translation>
    </message>
    <message id="popup-n threats found (formatted)" numerus="yes">
        <source>%n threats found</source>
        <translation>
            <numerusform>%n threat found</numerusform>
            <numerusform>%n threats found</numerusform>
        </translation>
    </message>
    <message id="task-description-days-ago" numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message id="task-description-hours-ago" numerus="yes">
        <source>%n hours ago</source>
        <translation>
            <numerusform>%n hour ago</numerusform>
            <numerusform>%n hours ago</numerusform>
        </translation>
    </message>
    <message id="task-description-less-than-a-minute-ago">
        <source>less than a minute ago</source>
        <translation>less than a minute ago</translation>
    </message>
    <message id="task-description-minutes-ago" numerus="yes">
        <source>%n minutes ago</source>
        <translation>
            <numerusform>%n minute ago</numerusform>
            <numerusform>%n minutes ago</numerusform>
        </translation>
    </message>
</context>
</TS>
