<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>DHCPThread</name>
    <message>
        <source>Obtaining IP Address from DHCP...</source>
        <translation>Obtention de l&apos;adresse IP par DHCP...</translation>
    </message>
    <message>
        <source>Set Network Configuration failed</source>
        <translation>Échec de la configuration réseau</translation>
    </message>
    <message>
        <source>Could not obtain IP address from DHCP</source>
        <translation>Impossible d&apos;obtenir une adresse IP par DHCP</translation>
    </message>
</context>
<context>
    <name>DiscoverThread</name>
    <message>
        <source>Looking for YLO devices...</source>
        <translation>Recherche des appareils YLO...</translation>
    </message>
    <message>
        <source>Serial Number Not Available</source>
        <translation>Numéro de série indisponible</translation>
    </message>
    <message>
        <source>Unknown Device</source>
        <translation>Appareil inconnu</translation>
    </message>
    <message>
        <source>Access to %1 was denied: install the qlix-setup package (its udev rule 60-qlix-setup.rules gives you access), then unplug and replug the module.</source>
        <translation>Accès à %1 refusé : installez le paquet qlix-setup (sa règle udev 60-qlix-setup.rules vous en donne l&apos;accès), puis débranchez et rebranchez le module.</translation>
    </message>
    <message>
        <source>No YLO Qlix devices found.</source>
        <translation>Aucun appareil YLO Qlix trouvé.</translation>
    </message>
    <message>
        <source>Found %1 YLO Qlix devices.</source>
        <translation>%1 appareils YLO Qlix trouvés.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Confirm</source>
        <translation>&amp;Confirmer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>The </source>
        <translation>Le module </translation>
    </message>
    <message>
        <source> must now reboot.</source>
        <translation> doit maintenant redémarrer.</translation>
    </message>
    <message>
        <source>&amp;Reboot</source>
        <translation>&amp;Redémarrer</translation>
    </message>
    <message>
        <source>Not Connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;Set-up utility for the Qlix family of network video converters.&lt;/p&gt;&lt;p&gt;Copyright &amp;copy; %3. All rights reserved.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;Utilitaire de configuration pour la famille Qlix de convertisseurs vidéo réseau.&lt;/p&gt;&lt;p&gt;Copyright &amp;copy; %3. Tous droits réservés.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Qlix-Setup</source>
        <translation>À propos de Qlix-Setup</translation>
    </message>
    <message>
        <source>Scanning USB for YLO devices...</source>
        <translation>Recherche des appareils YLO sur USB...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Revert to Factory Settings</source>
        <translation>Rétablir les paramètres d&apos;&amp;usine</translation>
    </message>
    <message>
        <source>&amp;Save Settings...</source>
        <translation>&amp;Enregistrer les paramètres...</translation>
    </message>
    <message>
        <source>Save the module&apos;s network settings to a file</source>
        <translation>Enregistrer les paramètres réseau du module dans un fichier</translation>
    </message>
    <message>
        <source>&amp;Open Settings...</source>
        <translation>&amp;Ouvrir des paramètres...</translation>
    </message>
    <message>
        <source>Apply network settings from a file to the module</source>
        <translation>Appliquer au module les paramètres réseau d&apos;un fichier</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Actualiser</translation>
    </message>
    <message>
        <source>Refresh device list</source>
        <translation>Actualiser la liste des appareils</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Couper le contenu de la sélection vers le presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Copier le contenu de la sélection dans le presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Coller le contenu du presse-papiers dans la sélection</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Afficher les informations sur l&apos;application</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Manuel</translation>
    </message>
    <message>
        <source>Open Converter Manual</source>
        <translation>Ouvrir le manuel du convertisseur</translation>
    </message>
    <message>
        <source>No Device</source>
        <translation>Aucun appareil</translation>
    </message>
    <message>
        <source>Connected to module</source>
        <translation>Connecté au module</translation>
    </message>
    <message>
        <source>Unknown connection error</source>
        <translation>Erreur de connexion inconnue</translation>
    </message>
    <message>
        <source>Connection to module failed: (</source>
        <translation>Échec de la connexion au module : (</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Wrong module</source>
        <translation>Mauvais module</translation>
    </message>
    <message>
        <source>Unsupported module</source>
        <translation>Module non pris en charge</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Erreur de connexion</translation>
    </message>
    <message>
        <source>Protocol mismatch</source>
        <translation>Protocole incompatible</translation>
    </message>
    <message>
        <source>Unknown device</source>
        <translation>Appareil inconnu</translation>
    </message>
    <message>
        <source>Unknown error code</source>
        <translation>Code d&apos;erreur inconnu</translation>
    </message>
    <message>
        <source>YLO Qlix-Setup</source>
        <translation>YLO Qlix-Setup</translation>
    </message>
    <message>
        <source>MainWindow::ChangeModuleType(): Unknown module ID:
%1.</source>
        <translation>MainWindow::ChangeModuleType() : ID de module inconnu :
%1.</translation>
    </message>
    <message>
        <source>Looking for YLO devices...</source>
        <translation>Recherche des appareils YLO...</translation>
    </message>
    <message>
        <source>Changing Module data disabled during firmware update.</source>
        <translation>Modification des données du module désactivée pendant la mise à jour du firmware.</translation>
    </message>
    <message>
        <source>Set Module Name failed with error %1</source>
        <translation>Échec du changement de nom du module, erreur %1</translation>
    </message>
    <message>
        <source>Web Access Authentication</source>
        <translation>Authentification de l&apos;accès web</translation>
    </message>
    <message>
        <source>Authentication is already disabled.</source>
        <translation>L&apos;authentification est déjà désactivée.</translation>
    </message>
    <message>
        <source>Authentication Settings</source>
        <translation>Paramètres d&apos;authentification</translation>
    </message>
    <message>
        <source>Are you sure you want to disable authentication and reset the password to the factory default value?</source>
        <translation>Voulez-vous vraiment désactiver l&apos;authentification et rétablir le mot de passe d&apos;usine ?</translation>
    </message>
    <message>
        <source>Disabling authentication failed with error %1.</source>
        <translation>Échec de la désactivation de l&apos;authentification, erreur %1.</translation>
    </message>
    <message>
        <source>Authentication disabled, but resetting the password failed with error %1.</source>
        <translation>Authentification désactivée, mais échec de la réinitialisation du mot de passe, erreur %1.</translation>
    </message>
    <message>
        <source>Authentication disabled and password reset to factory default.</source>
        <translation>Authentification désactivée et mot de passe d&apos;usine rétabli.</translation>
    </message>
    <message>
        <source>Confirm Factory Reset</source>
        <translation>Confirmer le retour aux paramètres d&apos;usine</translation>
    </message>
    <message>
        <source>All settings, including network settings, will be reverted to factory defaults.</source>
        <translation>Tous les paramètres, y compris les paramètres réseau, seront remis aux valeurs d&apos;usine.</translation>
    </message>
    <message>
        <source>Change the </source>
        <translation>Modifier la configuration du module </translation>
    </message>
    <message>
        <source> Media LAN</source>
        <translation> (LAN média)</translation>
    </message>
    <message>
        <source> to the following:

Address Type: </source>
        <translation> comme suit :

Type d&apos;adresse : </translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statique</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>
IP Address: </source>
        <translation>
Adresse IP : </translation>
    </message>
    <message>
        <source>
Netmask: </source>
        <translation>
Masque de sous-réseau : </translation>
    </message>
    <message>
        <source>
Gateway: </source>
        <translation>
Passerelle : </translation>
    </message>
    <message>
        <source>Bogus IP Address</source>
        <translation>Adresse IP erronée</translation>
    </message>
    <message>
        <source>Invalid IP Address:

%1</source>
        <translation>Adresse IP non valide :

%1</translation>
    </message>
    <message>
        <source>Bogus Subnet Mask</source>
        <translation>Masque de sous-réseau erroné</translation>
    </message>
    <message>
        <source>Invalid subnet mask:

%1</source>
        <translation>Masque de sous-réseau non valide :

%1</translation>
    </message>
    <message>
        <source>Bogus Gateway Address</source>
        <translation>Adresse de passerelle erronée</translation>
    </message>
    <message>
        <source>Invalid gateway address:

%1</source>
        <translation>Adresse de passerelle non valide :

%1</translation>
    </message>
    <message>
        <source>To be determined by DHCP</source>
        <translation>Déterminée par DHCP</translation>
    </message>
    <message>
        <source>Network Change Confirmation</source>
        <translation>Confirmation du changement réseau</translation>
    </message>
    <message>
        <source>Set Network Configuration failed</source>
        <translation>Échec de la configuration réseau</translation>
    </message>
    <message>
        <source>DHCP Service is already running</source>
        <translation>Le service DHCP est déjà en cours</translation>
    </message>
    <message>
        <source>Incomplete LAN Configuration</source>
        <translation>Configuration LAN incomplète</translation>
    </message>
    <message>
        <source>This ethernet interface doesn&apos;t have an IP address.</source>
        <translation>Cette interface Ethernet n&apos;a pas d&apos;adresse IP.</translation>
    </message>
    <message>
        <source>Runtype type mismatch</source>
        <translation>Type d&apos;exécution incompatible</translation>
    </message>
    <message>
        <source>MainWindow::GetParameterValuesQlixIP(): Command Engine reports module ID is %1, which is not of type CQlixIP.</source>
        <translation>MainWindow::GetParameterValuesQlixIP() : le Command Engine signale l&apos;ID de module %1, qui n&apos;est pas de type CQlixIP.</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activée</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivée</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Unknown Device</source>
        <translation>Appareil inconnu</translation>
    </message>
    <message>
        <source>Version: %1  Sn: %2</source>
        <translation>Version : %1  N° série : %2</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Module is not answering; trying again in %1 s</source>
        <translation>Le module ne répond pas ; nouvel essai dans %1 s</translation>
    </message>
    <message>
        <source>Cannot open file %1:
%2.</source>
        <translation>Impossible d&apos;ouvrir le fichier %1 :
%2.</translation>
    </message>
    <message>
        <source>Save Device Settings to File</source>
        <translation>Enregistrer les paramètres de l&apos;appareil dans un fichier</translation>
    </message>
    <message>
        <source>Select Setup File</source>
        <translation>Choisir un fichier de paramètres</translation>
    </message>
    <message>
        <source>Set UPnP failed</source>
        <translation>Échec du réglage UPnP</translation>
    </message>
    <message>
        <source>Upload a file</source>
        <translation>Téléverser un fichier</translation>
    </message>
    <message>
        <source>.YLOS (*.ylos)</source>
        <translation>.YLOS (*.ylos)</translation>
    </message>
    <message>
        <source>Update succeeded</source>
        <translation>Mise à jour réussie</translation>
    </message>
    <message>
        <source>Uploading unavailable</source>
        <translation>Téléversement indisponible</translation>
    </message>
    <message>
        <source>Invalid firmware file</source>
        <translation>Fichier de firmware non valide</translation>
    </message>
    <message>
        <source>File transfer failed</source>
        <translation>Échec du transfert de fichier</translation>
    </message>
    <message>
        <source>Image verification failed</source>
        <translation>Échec de la vérification de l&apos;image</translation>
    </message>
    <message>
        <source>Image commit failed</source>
        <translation>Échec de la validation de l&apos;image</translation>
    </message>
    <message>
        <source>Could not reboot module</source>
        <translation>Impossible de redémarrer le module</translation>
    </message>
    <message>
        <source>Could not reconnect with module</source>
        <translation>Impossible de se reconnecter au module</translation>
    </message>
    <message>
        <source>Module not connected</source>
        <translation>Module non connecté</translation>
    </message>
    <message>
        <source>Update aborted</source>
        <translation>Mise à jour interrompue</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>Firmware update is not available for this module.</source>
        <translation>La mise à jour du firmware n&apos;est pas disponible pour ce module.</translation>
    </message>
    <message>
        <source>The device is busy.  Update ignored.</source>
        <translation>L&apos;appareil est occupé.  Mise à jour ignorée.</translation>
    </message>
    <message>
        <source>Device upload space unavailable.</source>
        <translation>Espace de téléversement de l&apos;appareil indisponible.</translation>
    </message>
    <message>
        <source>Another system is updating the device. Update ignored.</source>
        <translation>Un autre système met à jour l&apos;appareil. Mise à jour ignorée.</translation>
    </message>
    <message>
        <source>Could not get upload location.</source>
        <translation>Impossible d&apos;obtenir l&apos;emplacement de téléversement.</translation>
    </message>
    <message>
        <source>Update the </source>
        <translation>Mettre à jour le module </translation>
    </message>
    <message>
        <source> with </source>
        <translation> avec le fichier </translation>
    </message>
    <message>
        <source>?

The update should take about 30 seconds and will require a reboot.</source>
        <translation> ?

La mise à jour dure environ 30 secondes et nécessite un redémarrage.</translation>
    </message>
    <message>
        <source>Software Update Confirmation</source>
        <translation>Confirmation de la mise à jour logicielle</translation>
    </message>
    <message>
        <source>Could not open firmware file.</source>
        <translation>Impossible d&apos;ouvrir le fichier de firmware.</translation>
    </message>
    <message>
        <source>Media LAN connected</source>
        <translation>LAN média connecté</translation>
    </message>
    <message>
        <source>Media LAN disconnected</source>
        <translation>LAN média déconnecté</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN connecté</translation>
    </message>
    <message>
        <source>LAN disconnected</source>
        <translation>LAN déconnecté</translation>
    </message>
    <message>
        <source>The module is still locked for updates; it is released when it is connected again</source>
        <translation>Le module reste verrouillé pour les mises à jour ; il sera libéré à sa prochaine connexion</translation>
    </message>
    <message>
        <source>the module was disconnected during transfer</source>
        <translation>le module a été déconnecté pendant le transfert</translation>
    </message>
    <message>
        <source>the module was disconnected during verification</source>
        <translation>le module a été déconnecté pendant la vérification</translation>
    </message>
    <message>
        <source>the module was disconnected during commit</source>
        <translation>le module a été déconnecté pendant la validation</translation>
    </message>
    <message>
        <source>Revert all the module&apos;s settings to factory defaults</source>
        <translation>Rétablit tous les réglages d&apos;usine du module</translation>
    </message>
    <message>
        <source>Choose a firmware file and update the module&apos;s firmware with it</source>
        <translation>Choisir un fichier de firmware et mettre à jour le firmware du module avec</translation>
    </message>
    <message>
        <source>Turn off the password of the module&apos;s web page and reset it to the factory password</source>
        <translation>Désactiver le mot de passe de la page web du module et rétablir le mot de passe d&apos;usine</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Unknown (%1)</source>
        <translation>Inconnu (%1)</translation>
    </message>
    <message>
        <source>the module stopped answering during transfer</source>
        <translation>le module a cessé de répondre pendant le transfert</translation>
    </message>
    <message>
        <source>the module stopped answering during verification</source>
        <translation>le module a cessé de répondre pendant la vérification</translation>
    </message>
    <message>
        <source>the module stopped answering during commit</source>
        <translation>le module a cessé de répondre pendant la validation</translation>
    </message>
    <message>
        <source>Enabled</source>
        <comment>UPnP host</comment>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Disabled</source>
        <comment>UPnP host</comment>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>The manual was not found. It belongs at:
%1</source>
        <translation>Le manuel est introuvable. Il doit se trouver ici :
%1</translation>
    </message>
    <message>
        <source>No program to show PDF files was found. Install a PDF viewer, or open the manual yourself:
%1</source>
        <translation>Aucun programme d&apos;affichage des fichiers PDF n&apos;a été trouvé. Installez une visionneuse PDF ou ouvrez le manuel vous-même :
%1</translation>
    </message>
    <message>
        <source>Module &quot;%1&quot; (serial number %2) was disconnected; it is connected again when it comes back.</source>
        <translation>Le module « %1 » (numéro de série %2) a été déconnecté ; il sera reconnecté à son retour.</translation>
    </message>
    <message>
        <source>To work on another module, choose it in the list.</source>
        <translation>Pour travailler sur un autre module, choisissez-le dans la liste.</translation>
    </message>
    <message>
        <source>Plug the module into a USB port with a data cable, make sure you may use its port, then press F5.</source>
        <translation>Branchez le module sur un port USB avec un câble de données, vérifiez que vous avez le droit d&apos;utiliser son port, puis appuyez sur F5.</translation>
    </message>
    <message>
        <source>Firmware Update Running</source>
        <translation>Mise à jour du firmware en cours</translation>
    </message>
    <message>
        <source>A firmware update of this module is running. If you close now, the update is abandoned and the module stays as the update left it: with its old firmware, or with the new one not yet confirmed. Update it again after the next start.

Close anyway?</source>
        <translation>Une mise à jour du firmware de ce module est en cours. Si vous fermez maintenant, la mise à jour est abandonnée et le module reste dans l&apos;état où elle l&apos;a laissé : avec son ancien firmware, ou avec le nouveau pas encore confirmé. Mettez-le à jour à nouveau au prochain démarrage.

Fermer quand même ?</translation>
    </message>
    <message>
        <source>The system name has %1 characters, at most %2 are allowed.</source>
        <translation>Le nom du système compte %1 caractères, %2 au plus sont autorisés.</translation>
    </message>
    <message>
        <source>System name of the module with serial number %1 set to &quot;%2&quot;.</source>
        <translation>Nom du système du module de numéro de série %1 défini sur « %2 ».</translation>
    </message>
    <message>
        <source>The name was not sent: no module is connected.</source>
        <translation>Le nom n&apos;a pas été envoyé : aucun module n&apos;est connecté.</translation>
    </message>
    <message>
        <source>Module %1 reverted to factory settings.</source>
        <translation>Le module %1 a été rétabli aux paramètres d&apos;usine.</translation>
    </message>
    <message>
        <source>Reverting module %1 to factory settings failed with error %2.</source>
        <translation>Échec du rétablissement des paramètres d&apos;usine du module %1, erreur %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (serial number %2)</source>
        <translation>« %1 » (numéro de série %2)</translation>
    </message>
    <message>
        <source>Module: %1</source>
        <translation>Module : %1</translation>
    </message>
    <message>
        <source>port %1</source>
        <translation>port %1</translation>
    </message>
    <message>
        <source>%1 - in use by another program</source>
        <translation>%1 - utilisé par un autre programme</translation>
    </message>
    <message>
        <source>Media LAN of module %1 set to address %2.</source>
        <translation>LAN média du module %1 réglé sur l&apos;adresse %2.</translation>
    </message>
    <message>
        <source>LAN of module %1 set to address %2.</source>
        <translation>LAN du module %1 réglé sur l&apos;adresse %2.</translation>
    </message>
    <message>
        <source>Module %1 took an address from DHCP; it could not be read back.</source>
        <translation>Le module %1 a obtenu une adresse par DHCP ; elle n&apos;a pas pu être relue.</translation>
    </message>
    <message>
        <source>(from DHCP)</source>
        <translation>(par DHCP)</translation>
    </message>
    <message>
        <source>The module&apos;s name has %1 characters; a new name may have at most %2.</source>
        <translation>Le nom du module compte %1 caractères ; un nouveau nom peut en avoir %2 au plus.</translation>
    </message>
    <message>
        <source>No module connected</source>
        <translation>Aucun module connecté</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnue</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Pas de réponse</translation>
    </message>
    <message>
        <source>No module is connected: %1 was saved empty.</source>
        <translation>Aucun module n&apos;est connecté : %1 a été enregistré vide.</translation>
    </message>
    <message>
        <source>Settings of module %1 saved to %2.</source>
        <translation>Paramètres du module %1 enregistrés dans %2.</translation>
    </message>
    <message>
        <source>The settings file was not applied; nothing was sent to the module.

%1</source>
        <translation>Le fichier de paramètres n&apos;a pas été appliqué ; rien n&apos;a été envoyé au module.

%1</translation>
    </message>
    <message>
        <source>Update refused: the serial number %1 is reported on more than one port (%2)</source>
        <translation>Mise à jour refusée : le numéro de série %1 est signalé sur plusieurs ports (%2)</translation>
    </message>
    <message>
        <source>The put-back of the %1 %2 could not be recorded: the module stays locked for updates</source>
        <translation>La remise en état du %1 %2 n&apos;a pas pu être enregistrée : le module reste verrouillé pour les mises à jour</translation>
    </message>
    <message>
        <source>the serial number %1 also answers on another module&apos;s port (%2), so the updated module cannot be told apart</source>
        <translation>le numéro de série %1 répond aussi sur le port d&apos;un autre module (%2) ; le module mis à jour ne peut donc pas être distingué</translation>
    </message>
    <message>
        <source>Update &amp;History...</source>
        <translation>&amp;Historique des mises à jour...</translation>
    </message>
    <message>
        <source>Show the firmware updates made on this computer</source>
        <translation>Afficher les mises à jour de firmware faites sur cet ordinateur</translation>
    </message>
    <message>
        <source>Apply &amp;Plan...</source>
        <translation>Appliquer un &amp;plan...</translation>
    </message>
    <message>
        <source>Show and apply the settings a plan file gives the attached modules</source>
        <translation>Afficher et appliquer les paramètres qu&apos;un fichier de plan donne aux modules branchés</translation>
    </message>
    <message>
        <source>E&amp;xport Plan...</source>
        <translation>E&amp;xporter un plan...</translation>
    </message>
    <message>
        <source>Write the settings of every attached module to a plan file</source>
        <translation>Écrire les paramètres de tous les modules branchés dans un fichier de plan</translation>
    </message>
    <message>
        <source>A firmware update is running: a plan can run once it has ended.</source>
        <translation>Une mise à jour de firmware est en cours : un plan peut être exécuté une fois qu&apos;elle est terminée.</translation>
    </message>
    <message>
        <source>The window is waiting for a DHCP address: a plan can run once the wait has ended.</source>
        <translation>La fenêtre attend une adresse DHCP : un plan peut être exécuté une fois l&apos;attente terminée.</translation>
    </message>
    <message>
        <source>The window is looking for modules: a plan can run once the search has ended.</source>
        <translation>La fenêtre recherche des modules : un plan peut être exécuté une fois la recherche terminée.</translation>
    </message>
    <message>
        <source>A plan run uses the modules; the window connects its module again when the run has ended.</source>
        <translation>Un plan utilise les modules ; la fenêtre reconnecte son module une fois le plan terminé.</translation>
    </message>
</context>
<context>
    <name>MainWindowUi</name>
    <message>
        <source>YLO Qlix-Setup</source>
        <translation>YLO Qlix-Setup</translation>
    </message>
    <message>
        <source>SAFEBOOT MODE</source>
        <translation>MODE SAFEBOOT</translation>
    </message>
    <message>
        <source>Registers</source>
        <translation>Registres</translation>
    </message>
    <message>
        <source>Poke</source>
        <translation>Écrire</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>Tout mettre à jour</translation>
    </message>
    <message>
        <source>Auto Update</source>
        <translation>Mise à jour auto</translation>
    </message>
    <message>
        <source>Attached modules (Ctrl+D)</source>
        <translation>Modules branchés (Ctrl+D)</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>The attached modules; Ctrl+D moves here</source>
        <translation>Les modules branchés ; Ctrl+D y mène</translation>
    </message>
</context>
<context>
    <name>PlanDialog</name>
    <message>
        <source>Serial Number</source>
        <translation>Numéro de série</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Module Type</source>
        <translation>Type de module</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Différences</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Working: %1 module(s) done so far...</source>
        <translation>En cours : %1 module(s) traité(s) jusqu&apos;ici...</translation>
    </message>
    <message>
        <source>Export Plan</source>
        <translation>Exporter un plan</translation>
    </message>
    <message>
        <source>Apply Plan</source>
        <translation>Appliquer le plan</translation>
    </message>
    <message>
        <source>Plan files (*.csv *.json);;All files (*)</source>
        <translation>Fichiers de plan (*.csv *.json);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Plan file: %1</source>
        <translation>Fichier de plan : %1</translation>
    </message>
    <message>
        <source>%1 is not a valid plan; nothing was sent.</source>
        <translation>%1 n&apos;est pas un plan valide ; rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation>Rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>Dry run: reading the attached modules...</source>
        <translation>Essai à blanc : lecture des modules branchés...</translation>
    </message>
    <message>
        <source>Applying the plan...</source>
        <translation>Application du plan...</translation>
    </message>
    <message>
        <source>Export: reading the attached modules...</source>
        <translation>Export : lecture des modules branchés...</translation>
    </message>
    <message>
        <source>Cancelling: the run stops before the next module or setting...</source>
        <translation>Annulation : l&apos;exécution s&apos;arrête avant le prochain module ou paramètre...</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Avertissement : %1</translation>
    </message>
    <message>
        <source>The plan %1 does not fit the attached modules; nothing was sent.</source>
        <translation>Le plan %1 ne correspond pas aux modules branchés ; rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>Cancelled: the results below show what was written before.</source>
        <translation>Annulé : les résultats ci-dessous montrent ce qui a été écrit avant.</translation>
    </message>
    <message>
        <source>Cancelled: nothing was sent.</source>
        <translation>Annulé : rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>The modules have changed since the dry run; nothing was sent. Check the differences below and apply again.</source>
        <translation>Les modules ont changé depuis l&apos;essai à blanc ; rien n&apos;a été envoyé. Vérifiez les différences ci-dessous et appliquez à nouveau.</translation>
    </message>
    <message>
        <source>Plan applied: %1 module(s) changed, %2 failed, %3 in use by another program, %4 not attached.</source>
        <translation>Plan appliqué : %1 module(s) modifié(s), %2 en échec, %3 utilisé(s) par un autre programme, %4 non branché(s).</translation>
    </message>
    <message>
        <source>Dry run: %1 module(s) would change. Nothing was sent.</source>
        <translation>Essai à blanc : %1 module(s) seraient modifié(s). Rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>could not be read</source>
        <translation>n&apos;a pas pu être lu</translation>
    </message>
    <message>
        <source>written</source>
        <translation>écrit</translation>
    </message>
    <message>
        <source>not written</source>
        <translation>non écrit</translation>
    </message>
    <message>
        <source>nothing was read</source>
        <translation>rien n&apos;a été lu</translation>
    </message>
    <message>
        <source>Cancelled: %1 was not written.</source>
        <translation>Annulé : %1 n&apos;a pas été écrit.</translation>
    </message>
    <message>
        <source>no module could be read</source>
        <translation>aucun module n&apos;a pu être lu</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>Plan written to %1: %2 module(s) written, %3 could not be read, %4 in use by another program.</source>
        <translation>Plan écrit dans %1 : %2 module(s) écrit(s), %3 illisible(s), %4 utilisé(s) par un autre programme.</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vide)</translation>
    </message>
    <message>
        <source>%1: %2 → %3</source>
        <translation>%1 : %2 → %3</translation>
    </message>
    <message>
        <source>not attached</source>
        <translation>non branché</translation>
    </message>
    <message>
        <source>not in the plan: left alone</source>
        <translation>absent du plan : laissé tel quel</translation>
    </message>
    <message>
        <source>as planned</source>
        <translation>conforme au plan</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>diffère</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>modifié</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>en échec</translation>
    </message>
    <message>
        <source>in use by another program</source>
        <translation>utilisé par un autre programme</translation>
    </message>
    <message>
        <source>nothing was sent</source>
        <translation>rien n&apos;a été envoyé</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>modifié : %1</translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 en échec : %2</translation>
    </message>
    <message>
        <source>nothing to change</source>
        <translation>rien à modifier</translation>
    </message>
</context>
<context>
    <name>PlanDialogUi</name>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>&amp;Modules:</source>
        <translation>&amp;Modules :</translation>
    </message>
    <message>
        <source>Modules of the plan</source>
        <translation>Modules du plan</translation>
    </message>
    <message>
        <source>Apply Plan</source>
        <translation>Appliquer le plan</translation>
    </message>
    <message>
        <source>Writes the differences shown to the modules and reads them back</source>
        <translation>Écrit les différences affichées dans les modules et les relit</translation>
    </message>
    <message>
        <source>&amp;Apply Plan</source>
        <translation>&amp;Appliquer le plan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stops the run between modules and settings</source>
        <translation>Arrête l&apos;exécution entre les modules et les paramètres</translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
</context>
<context>
    <name>QlixAboutUi</name>
    <message>
        <source>About Qlix-Setup</source>
        <translation>À propos de Qlix-Setup</translation>
    </message>
</context>
<context>
    <name>ReconnectThread</name>
    <message>
        <source>Rebooting the module...</source>
        <translation>Redémarrage du module...</translation>
    </message>
    <message>
        <source>Waiting for reboot to complete</source>
        <translation>Attente de la fin du redémarrage</translation>
    </message>
    <message>
        <source>Connection in progress - Module reconnect failed.</source>
        <translation>Connexion en cours - échec de la reconnexion au module.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconnexion...</translation>
    </message>
    <message>
        <source>Connected to the module.</source>
        <translation>Connecté au module.</translation>
    </message>
    <message>
        <source>Module update failed.</source>
        <translation>Échec de la mise à jour du module.</translation>
    </message>
</context>
<context>
    <name>SettingsFileCheck</name>
    <message>
        <source>%1 is not a settings file.</source>
        <translation>%1 n&apos;est pas un fichier de paramètres.</translation>
    </message>
    <message>
        <source>%1 holds no settings for a %3 module, only for another module type (%2).</source>
        <translation>%1 ne contient aucun paramètre pour un module %3, seulement pour un autre type de module (%2).</translation>
    </message>
    <message>
        <source>%1: unknown key &quot;%2&quot; for a %3 module.</source>
        <translation>%1 : clé « %2 » inconnue pour un module %3.</translation>
    </message>
    <message>
        <source>%1: there is no %2, and the module&apos;s value could not be read.</source>
        <translation>%1 : %2 est absent et la valeur du module n&apos;a pas pu être lue.</translation>
    </message>
    <message>
        <source>%1: %2 is &quot;%3&quot;, not an address mode (1 DHCP, 2 static).</source>
        <translation>%1 : %2 vaut « %3 », ce n&apos;est pas un mode d&apos;adressage (1 DHCP, 2 statique).</translation>
    </message>
    <message>
        <source>%1: %2: Invalid IP Address: &quot;%3&quot;.</source>
        <translation>%1 : %2 : adresse IP erronée : « %3 ».</translation>
    </message>
    <message>
        <source>%1: %2: Invalid subnet mask: &quot;%3&quot;.</source>
        <translation>%1 : %2 : masque de sous-réseau erroné : « %3 ».</translation>
    </message>
    <message>
        <source>%1: %2: Invalid gateway address: &quot;%3&quot;.</source>
        <translation>%1 : %2 : adresse de passerelle erronée : « %3 ».</translation>
    </message>
    <message>
        <source>%1: %2 is &quot;%3&quot;, not 0 or 1.</source>
        <translation>%1 : %2 vaut « %3 », ni 0 ni 1.</translation>
    </message>
</context>
<context>
    <name>UnknownUi</name>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Unknown Device</source>
        <translation>Appareil inconnu</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>IP Address Type:</source>
        <translation>Type d&apos;adresse IP :</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statique</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>Adresse IP :</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Masque sous-réseau :</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Passerelle :</translation>
    </message>
    <message>
        <source>UPnP Host:</source>
        <translation>Hôte UPnP :</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>MAC Address:</source>
        <translation>Adresse MAC :</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Version installée :</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Progression :</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>System Name:</source>
        <translation>Nom du système :</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type :</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentification :</translation>
    </message>
    <message>
        <source>Safeboot Version:</source>
        <translation>Version safeboot :</translation>
    </message>
    <message>
        <source>Bootloader Version:</source>
        <translation>Version bootloader :</translation>
    </message>
    <message>
        <source>Picture of the Unknown module</source>
        <translation>Image du module inconnu</translation>
    </message>
    <message>
        <source>The module with its ports and status lamps</source>
        <translation>Le module avec ses ports et ses voyants</translation>
    </message>
    <message>
        <source>USB port</source>
        <translation>Port USB</translation>
    </message>
    <message>
        <source>Port on the module picture</source>
        <translation>Port sur l&apos;image du module</translation>
    </message>
    <message>
        <source>LAN port</source>
        <translation>Port LAN</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN connecté</translation>
    </message>
    <message>
        <source>State of the LAN link</source>
        <translation>État de la liaison LAN</translation>
    </message>
    <message>
        <source>USB connected</source>
        <translation>USB connecté</translation>
    </message>
    <message>
        <source>State of the USB link</source>
        <translation>État de la liaison USB</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>A&amp;ppliquer</translation>
    </message>
    <message>
        <source>&amp;Open Web Page</source>
        <translation>&amp;Ouvrir la page web</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Pa&amp;rcourir...</translation>
    </message>
    <message>
        <source>&amp;Set System Name</source>
        <translation>Définir le &amp;nom</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>Désac&amp;tiver</translation>
    </message>
    <message>
        <source>Current IP address type</source>
        <translation>Type d&apos;adresse IP actuel</translation>
    </message>
    <message>
        <source>The value the module uses now</source>
        <translation>La valeur que le module utilise maintenant</translation>
    </message>
    <message>
        <source>Current IP address</source>
        <translation>Adresse IP actuelle</translation>
    </message>
    <message>
        <source>Current subnet mask</source>
        <translation>Masque de sous-réseau actuel</translation>
    </message>
    <message>
        <source>Current gateway</source>
        <translation>Passerelle actuelle</translation>
    </message>
    <message>
        <source>Current UPnP host state</source>
        <translation>État actuel de l&apos;hôte UPnP</translation>
    </message>
</context>
<context>
    <name>UpdateCleanupThread</name>
    <message>
        <source>Update Failed: %1</source>
        <translation>Échec de la mise à jour : %1</translation>
    </message>
    <message>
        <source>Update Succeeded</source>
        <translation>Mise à jour réussie</translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <translation>%1 %2 : %3</translation>
    </message>
    <message>
        <source>Update succeeded, but the firmware version of the %1 %2 did not change: %3 before the update, %4 after it</source>
        <translation>Mise à jour réussie, mais la version du firmware du %1 %2 n&apos;a pas changé : %3 avant la mise à jour, %4 après</translation>
    </message>
</context>
<context>
    <name>UpdateFirmwareThread</name>
    <message>
        <source>File transfer failed</source>
        <translation>Échec du transfert de fichier</translation>
    </message>
    <message>
        <source>File verification request failed</source>
        <translation>Échec de la demande de vérification du fichier</translation>
    </message>
    <message>
        <source>File verification failed</source>
        <translation>Échec de la vérification du fichier</translation>
    </message>
    <message>
        <source>File verification state query failed</source>
        <translation>Échec de la lecture de l&apos;état de vérification</translation>
    </message>
    <message>
        <source>File verification state query failed.</source>
        <translation>Échec de la lecture de l&apos;état de vérification.</translation>
    </message>
    <message>
        <source>File verification state set failed</source>
        <translation>Échec du réglage de l&apos;état de vérification</translation>
    </message>
    <message>
        <source>Confirm Update</source>
        <translation>Confirmer la mise à jour</translation>
    </message>
    <message>
        <source>Commit Uploaded File?</source>
        <translation>Valider le fichier téléversé ?</translation>
    </message>
    <message>
        <source>Failed to commit firmware image</source>
        <translation>Échec de la validation de l&apos;image du firmware</translation>
    </message>
    <message>
        <source>Failed to commit firmware image.</source>
        <translation>Échec de la validation de l&apos;image du firmware.</translation>
    </message>
    <message>
        <source>Failed querying firmware image commit state</source>
        <translation>Échec de la lecture de l&apos;état de validation de l&apos;image du firmware</translation>
    </message>
    <message>
        <source>Transferring file... </source>
        <translation>Transfert du fichier... </translation>
    </message>
    <message>
        <source>File transfer aborted</source>
        <translation>Transfert de fichier interrompu</translation>
    </message>
    <message>
        <source>File transfer succeeded</source>
        <translation>Transfert de fichier réussi</translation>
    </message>
    <message>
        <source>Verifying firmware image</source>
        <translation>Vérification de l&apos;image du firmware</translation>
    </message>
    <message>
        <source>Firmware image verified</source>
        <translation>Image du firmware vérifiée</translation>
    </message>
    <message>
        <source>Committing firmware image</source>
        <translation>Validation de l&apos;image du firmware</translation>
    </message>
    <message>
        <source>Firmware update FAILED!</source>
        <translation>ÉCHEC de la mise à jour du firmware !</translation>
    </message>
    <message>
        <source>Firmware image committed</source>
        <translation>Image du firmware validée</translation>
    </message>
</context>
<context>
    <name>UpdateHistoryDialog</name>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Numéro de série</translation>
    </message>
    <message>
        <source>Module Type</source>
        <translation>Type de module</translation>
    </message>
    <message>
        <source>Firmware Before</source>
        <translation>Firmware avant</translation>
    </message>
    <message>
        <source>Firmware After</source>
        <translation>Firmware après</translation>
    </message>
    <message>
        <source>Image File</source>
        <translation>Fichier image</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Duration (s)</source>
        <translation>Durée (s)</translation>
    </message>
    <message>
        <source>The update history %1 could not be read: %2</source>
        <translation>L&apos;historique des mises à jour %1 n&apos;a pas pu être lu : %2</translation>
    </message>
    <message>
        <source>Damaged lines of the update history %1 skipped: %2.</source>
        <translation>Lignes endommagées de l&apos;historique des mises à jour %1 ignorées : %2.</translation>
    </message>
    <message>
        <source>No firmware updates are recorded in %1.</source>
        <translation>Aucune mise à jour de firmware n&apos;est enregistrée dans %1.</translation>
    </message>
    <message>
        <source>Updates shown: %1 of %2 (%3).</source>
        <translation>Mises à jour affichées : %1 sur %2 (%3).</translation>
    </message>
    <message>
        <source>Export Update History</source>
        <translation>Exporter l&apos;historique des mises à jour</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>Updates exported to %1: %2.</source>
        <translation>Mises à jour exportées dans %1 : %2.</translation>
    </message>
</context>
<context>
    <name>UpdateHistoryDialogUi</name>
    <message>
        <source>Update History</source>
        <translation>Historique des mises à jour</translation>
    </message>
    <message>
        <source>&amp;Serial number:</source>
        <translation>Numéro de &amp;série :</translation>
    </message>
    <message>
        <source>Serial number filter</source>
        <translation>Filtre du numéro de série</translation>
    </message>
    <message>
        <source>Shows only the updates of modules whose serial number contains this text</source>
        <translation>N&apos;affiche que les mises à jour des modules dont le numéro de série contient ce texte</translation>
    </message>
    <message>
        <source>Part of a serial number</source>
        <translation>Partie d&apos;un numéro de série</translation>
    </message>
    <message>
        <source>Firmware updates</source>
        <translation>Mises à jour de firmware</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Exporter en CSV</translation>
    </message>
    <message>
        <source>Writes the updates shown to a CSV file</source>
        <translation>Écrit les mises à jour affichées dans un fichier CSV</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>&amp;Exporter en CSV...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
</context>
<context>
    <name>VarkUi</name>
    <message>
        <source>USB
Config</source>
        <translation>Config
USB</translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source> SDI</source>
        <translation> SDI</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>USB
Storage</source>
        <translation>Stockage
USB</translation>
    </message>
    <message>
        <source>SD
Card</source>
        <translation>Carte
SD</translation>
    </message>
    <message>
        <source>Power
Status</source>
        <translation>État
alim.</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>IP Address Type:</source>
        <translation>Type d&apos;adresse IP :</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statique</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>Adresse IP :</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Masque sous-réseau :</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Passerelle :</translation>
    </message>
    <message>
        <source>UPnP Host:</source>
        <translation>Hôte UPnP :</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>MAC Address:</source>
        <translation>Adresse MAC :</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Version installée :</translation>
    </message>
    <message>
        <source>Unknown Version</source>
        <translation>Version inconnue</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Progression :</translation>
    </message>
    <message>
        <source>For latest firmware:</source>
        <translation>Dernier firmware :</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>System Name:</source>
        <translation>Nom du système :</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type :</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentification :</translation>
    </message>
    <message>
        <source>Safeboot Version:</source>
        <translation>Version safeboot :</translation>
    </message>
    <message>
        <source>Bootloader Version:</source>
        <translation>Version bootloader :</translation>
    </message>
    <message>
        <source>Picture of the VARK</source>
        <translation>Image du VARK</translation>
    </message>
    <message>
        <source>The module with its ports and status lamps</source>
        <translation>Le module avec ses ports et ses voyants</translation>
    </message>
    <message>
        <source>USB configuration port</source>
        <translation>Port USB de configuration</translation>
    </message>
    <message>
        <source>Port on the module picture</source>
        <translation>Port sur l&apos;image du module</translation>
    </message>
    <message>
        <source>LAN port</source>
        <translation>Port LAN</translation>
    </message>
    <message>
        <source>HDMI port</source>
        <translation>Port HDMI</translation>
    </message>
    <message>
        <source>SDI port</source>
        <translation>Port SDI</translation>
    </message>
    <message>
        <source>Audio port</source>
        <translation>Port audio</translation>
    </message>
    <message>
        <source>USB storage port</source>
        <translation>Port de stockage USB</translation>
    </message>
    <message>
        <source>SD card slot</source>
        <translation>Emplacement de carte SD</translation>
    </message>
    <message>
        <source>Slot on the module picture</source>
        <translation>Emplacement sur l&apos;image du module</translation>
    </message>
    <message>
        <source>Power status lamp</source>
        <translation>Voyant d&apos;alimentation</translation>
    </message>
    <message>
        <source>Lamp on the module picture</source>
        <translation>Voyant sur l&apos;image du module</translation>
    </message>
    <message>
        <source>Lights while the module has power</source>
        <translation>Allumé tant que le module est alimenté</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN connecté</translation>
    </message>
    <message>
        <source>State of the LAN link</source>
        <translation>État de la liaison LAN</translation>
    </message>
    <message>
        <source>USB connected</source>
        <translation>USB connecté</translation>
    </message>
    <message>
        <source>State of the USB link</source>
        <translation>État de la liaison USB</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>A&amp;ppliquer</translation>
    </message>
    <message>
        <source>&amp;Open Web Page</source>
        <translation>&amp;Ouvrir la page web</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Pa&amp;rcourir...</translation>
    </message>
    <message>
        <source>&amp;Set System Name</source>
        <translation>Définir le &amp;nom</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>Désac&amp;tiver</translation>
    </message>
    <message>
        <source>Current IP address type</source>
        <translation>Type d&apos;adresse IP actuel</translation>
    </message>
    <message>
        <source>The value the module uses now</source>
        <translation>La valeur que le module utilise maintenant</translation>
    </message>
    <message>
        <source>Current IP address</source>
        <translation>Adresse IP actuelle</translation>
    </message>
    <message>
        <source>Current subnet mask</source>
        <translation>Masque de sous-réseau actuel</translation>
    </message>
    <message>
        <source>Current gateway</source>
        <translation>Passerelle actuelle</translation>
    </message>
    <message>
        <source>Current UPnP host state</source>
        <translation>État actuel de l&apos;hôte UPnP</translation>
    </message>
</context>
<context>
    <name>ZarnHdmiUi</name>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Control
LAN</source>
        <translation>LAN
contrôle</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source>Media
LAN</source>
        <translation>LAN
média</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Power
Status</source>
        <translation>État
alim.</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Control Network</source>
        <translation>Réseau de contrôle</translation>
    </message>
    <message>
        <source>IP Address Type:</source>
        <translation>Type d&apos;adresse IP :</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statique</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>Adresse IP :</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Masque sous-réseau :</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Passerelle :</translation>
    </message>
    <message>
        <source>UPnP Host:</source>
        <translation>Hôte UPnP :</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>MAC Address:</source>
        <translation>Adresse MAC :</translation>
    </message>
    <message>
        <source>Media Network</source>
        <translation>Réseau média</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Version installée :</translation>
    </message>
    <message>
        <source>Unknown Version</source>
        <translation>Version inconnue</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Progression :</translation>
    </message>
    <message>
        <source>For latest firmware:</source>
        <translation>Dernier firmware :</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>System Name:</source>
        <translation>Nom du système :</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type :</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentification :</translation>
    </message>
    <message>
        <source>Safeboot Version:</source>
        <translation>Version safeboot :</translation>
    </message>
    <message>
        <source>Bootloader Version:</source>
        <translation>Version bootloader :</translation>
    </message>
    <message>
        <source>Picture of the ZARN-HDMI</source>
        <translation>Image du ZARN-HDMI</translation>
    </message>
    <message>
        <source>The module with its ports and status lamps</source>
        <translation>Le module avec ses ports et ses voyants</translation>
    </message>
    <message>
        <source>USB configuration port</source>
        <translation>Port USB de configuration</translation>
    </message>
    <message>
        <source>Port on the module picture</source>
        <translation>Port sur l&apos;image du module</translation>
    </message>
    <message>
        <source>LAN port</source>
        <translation>Port LAN</translation>
    </message>
    <message>
        <source>HDMI port</source>
        <translation>Port HDMI</translation>
    </message>
    <message>
        <source>Media LAN port</source>
        <translation>Port LAN média</translation>
    </message>
    <message>
        <source>Audio port</source>
        <translation>Port audio</translation>
    </message>
    <message>
        <source>Power status lamp</source>
        <translation>Voyant d&apos;alimentation</translation>
    </message>
    <message>
        <source>Lamp on the module picture</source>
        <translation>Voyant sur l&apos;image du module</translation>
    </message>
    <message>
        <source>Lights while the module has power</source>
        <translation>Allumé tant que le module est alimenté</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN connecté</translation>
    </message>
    <message>
        <source>State of the LAN link</source>
        <translation>État de la liaison LAN</translation>
    </message>
    <message>
        <source>USB connected</source>
        <translation>USB connecté</translation>
    </message>
    <message>
        <source>State of the USB link</source>
        <translation>État de la liaison USB</translation>
    </message>
    <message>
        <source>Media LAN connected</source>
        <translation>LAN média connecté</translation>
    </message>
    <message>
        <source>State of the media LAN link</source>
        <translation>État de la liaison LAN média</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>A&amp;ppliquer</translation>
    </message>
    <message>
        <source>&amp;Open Web Page</source>
        <translation>&amp;Ouvrir la page web</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Pa&amp;rcourir...</translation>
    </message>
    <message>
        <source>&amp;Set System Name</source>
        <translation>Définir le &amp;nom</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>Désac&amp;tiver</translation>
    </message>
    <message>
        <source>Current IP address type</source>
        <translation>Type d&apos;adresse IP actuel</translation>
    </message>
    <message>
        <source>The value the module uses now</source>
        <translation>La valeur que le module utilise maintenant</translation>
    </message>
    <message>
        <source>Current IP address</source>
        <translation>Adresse IP actuelle</translation>
    </message>
    <message>
        <source>Current subnet mask</source>
        <translation>Masque de sous-réseau actuel</translation>
    </message>
    <message>
        <source>Current gateway</source>
        <translation>Passerelle actuelle</translation>
    </message>
    <message>
        <source>Current UPnP host state</source>
        <translation>État actuel de l&apos;hôte UPnP</translation>
    </message>
    <message>
        <source>The value the module uses now on the media LAN</source>
        <translation>La valeur que le module utilise maintenant sur le LAN média</translation>
    </message>
</context>
<context>
    <name>ZarnSdiUi</name>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Control
LAN</source>
        <translation>LAN
contrôle</translation>
    </message>
    <message>
        <source>SDI</source>
        <translation>SDI</translation>
    </message>
    <message>
        <source>Media
LAN</source>
        <translation>LAN
média</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Power
Status</source>
        <translation>État
alim.</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Control Network</source>
        <translation>Réseau de contrôle</translation>
    </message>
    <message>
        <source>IP Address Type:</source>
        <translation>Type d&apos;adresse IP :</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statique</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>Adresse IP :</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Masque sous-réseau :</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Passerelle :</translation>
    </message>
    <message>
        <source>UPnP Host:</source>
        <translation>Hôte UPnP :</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>MAC Address:</source>
        <translation>Adresse MAC :</translation>
    </message>
    <message>
        <source>Media Network</source>
        <translation>Réseau média</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Version installée :</translation>
    </message>
    <message>
        <source>Unknown Version</source>
        <translation>Version inconnue</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Progression :</translation>
    </message>
    <message>
        <source>For latest firmware:</source>
        <translation>Dernier firmware :</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>System Name:</source>
        <translation>Nom du système :</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type :</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentification :</translation>
    </message>
    <message>
        <source>Safeboot Version:</source>
        <translation>Version safeboot :</translation>
    </message>
    <message>
        <source>Bootloader Version:</source>
        <translation>Version bootloader :</translation>
    </message>
    <message>
        <source>Picture of the ZARN-SDI</source>
        <translation>Image du ZARN-SDI</translation>
    </message>
    <message>
        <source>The module with its ports and status lamps</source>
        <translation>Le module avec ses ports et ses voyants</translation>
    </message>
    <message>
        <source>USB configuration port</source>
        <translation>Port USB de configuration</translation>
    </message>
    <message>
        <source>Port on the module picture</source>
        <translation>Port sur l&apos;image du module</translation>
    </message>
    <message>
        <source>LAN port</source>
        <translation>Port LAN</translation>
    </message>
    <message>
        <source>SDI port</source>
        <translation>Port SDI</translation>
    </message>
    <message>
        <source>Media LAN port</source>
        <translation>Port LAN média</translation>
    </message>
    <message>
        <source>Audio port</source>
        <translation>Port audio</translation>
    </message>
    <message>
        <source>Power status lamp</source>
        <translation>Voyant d&apos;alimentation</translation>
    </message>
    <message>
        <source>Lamp on the module picture</source>
        <translation>Voyant sur l&apos;image du module</translation>
    </message>
    <message>
        <source>Lights while the module has power</source>
        <translation>Allumé tant que le module est alimenté</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN connecté</translation>
    </message>
    <message>
        <source>State of the LAN link</source>
        <translation>État de la liaison LAN</translation>
    </message>
    <message>
        <source>USB connected</source>
        <translation>USB connecté</translation>
    </message>
    <message>
        <source>State of the USB link</source>
        <translation>État de la liaison USB</translation>
    </message>
    <message>
        <source>Media LAN connected</source>
        <translation>LAN média connecté</translation>
    </message>
    <message>
        <source>State of the media LAN link</source>
        <translation>État de la liaison LAN média</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>A&amp;ppliquer</translation>
    </message>
    <message>
        <source>&amp;Open Web Page</source>
        <translation>&amp;Ouvrir la page web</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Pa&amp;rcourir...</translation>
    </message>
    <message>
        <source>&amp;Set System Name</source>
        <translation>Définir le &amp;nom</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>Désac&amp;tiver</translation>
    </message>
    <message>
        <source>Current IP address type</source>
        <translation>Type d&apos;adresse IP actuel</translation>
    </message>
    <message>
        <source>The value the module uses now</source>
        <translation>La valeur que le module utilise maintenant</translation>
    </message>
    <message>
        <source>Current IP address</source>
        <translation>Adresse IP actuelle</translation>
    </message>
    <message>
        <source>Current subnet mask</source>
        <translation>Masque de sous-réseau actuel</translation>
    </message>
    <message>
        <source>Current gateway</source>
        <translation>Passerelle actuelle</translation>
    </message>
    <message>
        <source>Current UPnP host state</source>
        <translation>État actuel de l&apos;hôte UPnP</translation>
    </message>
    <message>
        <source>The value the module uses now on the media LAN</source>
        <translation>La valeur que le module utilise maintenant sur le LAN média</translation>
    </message>
</context>
<context>
    <name>ZorLinkUi</name>
    <message>
        <source>USB Config</source>
        <translation>Config USB</translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Port 1</source>
        <translation>Port 1</translation>
    </message>
    <message>
        <source>Port 2</source>
        <translation>Port 2</translation>
    </message>
    <message>
        <source>Port 3</source>
        <translation>Port 3</translation>
    </message>
    <message>
        <source>Port 4</source>
        <translation>Port 4</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>IP Address Type:</source>
        <translation>Type d&apos;adresse IP :</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statique</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>Adresse IP :</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Masque sous-réseau :</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Passerelle :</translation>
    </message>
    <message>
        <source>UPnP Host:</source>
        <translation>Hôte UPnP :</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>MAC Address:</source>
        <translation>Adresse MAC :</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Version installée :</translation>
    </message>
    <message>
        <source>Unknown Version</source>
        <translation>Version inconnue</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Progression :</translation>
    </message>
    <message>
        <source>For latest firmware:</source>
        <translation>Dernier firmware :</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>System Name:</source>
        <translation>Nom du système :</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type :</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>Authentification :</translation>
    </message>
    <message>
        <source>Safeboot Version:</source>
        <translation>Version safeboot :</translation>
    </message>
    <message>
        <source>Bootloader Version:</source>
        <translation>Version bootloader :</translation>
    </message>
    <message>
        <source>Picture of the Zor-Link</source>
        <translation>Image du Zor-Link</translation>
    </message>
    <message>
        <source>The module with its ports and status lamps</source>
        <translation>Le module avec ses ports et ses voyants</translation>
    </message>
    <message>
        <source>USB configuration port</source>
        <translation>Port USB de configuration</translation>
    </message>
    <message>
        <source>Port on the module picture</source>
        <translation>Port sur l&apos;image du module</translation>
    </message>
    <message>
        <source>LAN port</source>
        <translation>Port LAN</translation>
    </message>
    <message>
        <source>Ready lamp</source>
        <translation>Voyant Prêt</translation>
    </message>
    <message>
        <source>Lamp on the module picture</source>
        <translation>Voyant sur l&apos;image du module</translation>
    </message>
    <message>
        <source>USB port 1</source>
        <translation>Port USB 1</translation>
    </message>
    <message>
        <source>USB port 2</source>
        <translation>Port USB 2</translation>
    </message>
    <message>
        <source>USB port 3</source>
        <translation>Port USB 3</translation>
    </message>
    <message>
        <source>USB port 4</source>
        <translation>Port USB 4</translation>
    </message>
    <message>
        <source>LAN connected</source>
        <translation>LAN connecté</translation>
    </message>
    <message>
        <source>State of the LAN link</source>
        <translation>État de la liaison LAN</translation>
    </message>
    <message>
        <source>USB connected</source>
        <translation>USB connecté</translation>
    </message>
    <message>
        <source>State of the USB link</source>
        <translation>État de la liaison USB</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>A&amp;ppliquer</translation>
    </message>
    <message>
        <source>&amp;Open Web Page</source>
        <translation>&amp;Ouvrir la page web</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Pa&amp;rcourir...</translation>
    </message>
    <message>
        <source>&amp;Set System Name</source>
        <translation>Définir le &amp;nom</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>Désac&amp;tiver</translation>
    </message>
    <message>
        <source>Current IP address type</source>
        <translation>Type d&apos;adresse IP actuel</translation>
    </message>
    <message>
        <source>The value the module uses now</source>
        <translation>La valeur que le module utilise maintenant</translation>
    </message>
    <message>
        <source>Current IP address</source>
        <translation>Adresse IP actuelle</translation>
    </message>
    <message>
        <source>Current subnet mask</source>
        <translation>Masque de sous-réseau actuel</translation>
    </message>
    <message>
        <source>Current gateway</source>
        <translation>Passerelle actuelle</translation>
    </message>
    <message>
        <source>Current UPnP host state</source>
        <translation>État actuel de l&apos;hôte UPnP</translation>
    </message>
</context>
</TS>
